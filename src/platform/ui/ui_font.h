#pragma once
// TrueType fonts for UI text, rasterised on demand into one shared atlas texture ("FontAtlas" in
// uiTextures()). Sizes are in pixels: a glyph is rasterised at the size it is drawn, so text stays sharp
// at any canvas scale. A font that cannot be read logs one line and draws boxes instead of letters.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/geometry.h"

namespace eng {

struct Glyph {
    float advance = 0;
    Rect box;  // the bitmap relative to the pen on the baseline, y up; empty for spaces
    Rect uv;
    uint32_t textureId = 0;
};

class UiFont {
public:
    // `bytes` is a whole .ttf file; bad bytes give the box-drawing placeholder (with one log line).
    UiFont(std::string name, std::string bytes);
    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    bool valid() const { return face_ != nullptr; }
    // Vertical metrics at a pixel size: ascent above the baseline, descent below it (negative).
    float ascent(float px) const;
    float descent(float px) const;
    float lineHeight(float px) const;
    float kerning(uint32_t left, uint32_t right, float px) const;
    // Metrics and atlas place of one character at a whole pixel size.
    const Glyph& glyph(uint32_t codepoint, int px);

private:
    struct Face;
    std::string name_;
    std::string bytes_;  // the font reader points into these
    std::unique_ptr<Face> face_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

struct UiFontSet {
    UiFont& regular;
    UiFont& bold;
};

// DejaVu Sans and DejaVu Sans Bold from the assets ("fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"),
// read at first use.
UiFontSet uiFonts();

}  // namespace eng
