#pragma once
// The overlay's finished frame as the GL renderer draws it. Engine-internal, and free of ImGui so the
// renderer's headers stay clean.
struct ImDrawData;

namespace eng::debug {

// Draw commands name texture id 1 for the font atlas.
inline constexpr unsigned kFontTextureId = 1;

struct OverlayFrame {
    const ImDrawData* drawData = nullptr;
    const unsigned char* fontPixels = nullptr;  // RGBA8, rows top first
    int fontWidth = 0;
    int fontHeight = 0;
};

// The frame the shown overlay built at this frame's render point; null while no overlay is shown.
const OverlayFrame* overlayFrame();

}  // namespace eng::debug
