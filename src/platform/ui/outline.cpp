/*
 * Outlines a shape by replaying its batches five times into another draw list: four shifted,
 * tinted copies first, then the unchanged shape, so that it lies on top. Each batch's state is set
 * before its triangles are added. Afterwards the output list gets its earlier stencil compare
 * back, while the other state stays as the last batch left it.
 */
#include "platform/ui/outline.h"

#include <optional>

#include "platform/ui/ui_draw_list.h"

namespace eng {
namespace {

// `shape`'s triangles into `out`, moved by `offset`, in `color` (its alpha times each vertex's) when given.
void appendCopy(const UiDrawList& shape, Vec2 offset, std::optional<Color32> color, UiDrawList& out) {
    for (const UiBatch& batch : shape.batches) {
        out.setStencilCompare(batch.compare);
        // The index is valid in the shape's own rawTextures, so the entry itself is handed to the
        // other list.
        if (batch.rawTexture >= 0)
            out.setRawState(shape.rawTextures[static_cast<size_t>(batch.rawTexture)], batch.stencil, batch.stencilRef);
        else
            out.setState(batch.textureId, batch.stencil, batch.stencilRef);
        const auto vertex = [&](uint32_t index) {
            UiVertex v = shape.vertices[shape.indices[index]];
            v.position += offset;
            // Integer arithmetic: an effect alpha of 128 on a vertex alpha of 127 gives 16256 /
            // 255 = 63.
            if (color) v.color = {color->r, color->g, color->b, static_cast<uint8_t>(color->a * v.color.a / 255)};
            return v;
        };
        for (uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3)
            out.addTriangle(vertex(i), vertex(i + 1), vertex(i + 2));
    }
}

}  // namespace

std::array<Vec2, 4> outlineOffsets(Vec2 d) { return {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}}; }

void appendOutlined(const UiDrawList& shape, Color effectColor, Vec2 distance, UiDrawList& out) {
    // Read before the copies, which overwrite it batch by batch.
    const UiStencilCompare compare = out.stencilCompare();
    const Color32 color = toRGBA8(effectColor);
    for (Vec2 offset : outlineOffsets(distance)) appendCopy(shape, offset, color, out);
    appendCopy(shape, {}, std::nullopt, out);
    out.setStencilCompare(compare);
}

}  // namespace eng
