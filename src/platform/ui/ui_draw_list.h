#pragma once
// What the UI hands the renderer each frame: coloured, textured triangles in screen pixels (origin at the
// bottom-left corner), in draw order, cut into batches. A batch either draws its triangles where the
// stencil equals `stencilRef`, or edits the stencil with them (a mask's shape) without touching colour.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/vec.h"

namespace eng {

struct UiVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;        // 0..1 over the texture, v up
    Color32 color;
};

enum class UiStencilOp {
    Draw,      // colour writes on; passes where stencil == stencilRef (0 outside every mask)
    PushMask,  // colour writes off; where stencil == stencilRef, increments it (the mask's shape)
    PopMask,   // colour writes off; where stencil == stencilRef + 1, decrements it (undoes the push)
};

struct UiBatch {
    uint32_t textureId = 0;  // see UiTextureStore; 0 draws plain vertex colour
    UiStencilOp stencil = UiStencilOp::Draw;
    int stencilRef = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;

    void clear();
    // Following shapes go into the last batch when it has the same texture and stencil state, else into
    // a new one.
    void setState(uint32_t textureId, UiStencilOp stencil, int stencilRef);
    // Corners given as min and max in pixels; uv likewise as a rectangle.
    void addQuad(Vec2 min, Vec2 max, const Rect& uv, Color32 color);
    void addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
};

}  // namespace eng
