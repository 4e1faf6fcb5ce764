#pragma once
// What the UI hands the renderer each frame: coloured, textured triangles in screen pixels (origin at the
// bottom-left corner), in draw order, cut into batches. A batch either draws its triangles where the
// stencil passes its comparison with `stencilRef` (equal, unless a graphic overrides it), or edits the
// stencil with them (a mask's shape) without touching colour.
// A batch samples a UI texture by id or, for raw images, a texture from outside the UI's store (a
// camera's render target, a run-time texture), listed with the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/vec.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"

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

// How a drawing batch compares the stencil with its reference, the mask value around it. Equal shows a
// graphic only where its masks let it; Always ignores the masks; NotEqual shows it only where they hide
// (an image inverting its mask). Mask edits always compare equal.
enum class UiStencilCompare { Equal, NotEqual, Always };

// A raw image's texture: the render target when set, else the run-time texture.
struct UiRawTexture {
    RenderTexturePtr renderTexture;
    std::shared_ptr<Texture> texture;
};

struct UiBatch {
    uint32_t textureId = 0;  // see UiTextureStore; 0 draws plain vertex colour
    UiStencilOp stencil = UiStencilOp::Draw;
    int stencilRef = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int rawTexture = -1;  // an index into UiDrawList::rawTextures, sampled instead of `textureId`
    UiStencilCompare compare = UiStencilCompare::Equal;  // drawing batches only
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    std::vector<UiRawTexture> rawTextures;  // each texture once

    void clear();
    // Following shapes go into the last batch when it has the same texture and stencil state, else into
    // a new one.
    void setState(uint32_t textureId, UiStencilOp stencil, int stencilRef);
    void setRawState(const UiRawTexture& texture, UiStencilOp stencil, int stencilRef);
    // The comparison the drawing batches of following states take; Equal again after clear(). The UI
    // sets it before each graphic, so graphics that add their own shapes need not know of it.
    void setStencilCompare(UiStencilCompare compare) { compare_ = compare; }
    UiStencilCompare stencilCompare() const { return compare_; }
    // Corners given as min and max in pixels; uv likewise as a rectangle.
    void addQuad(Vec2 min, Vec2 max, const Rect& uv, Color32 color);
    void addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);

private:
    void setBatchState(uint32_t textureId, int rawTexture, UiStencilOp stencil, int stencilRef);

    UiStencilCompare compare_ = UiStencilCompare::Equal;
};

}  // namespace eng
