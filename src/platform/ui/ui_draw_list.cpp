/*
 * Collects triangles and cuts them into batches. A state call decides which batch the following
 * shapes join, and each shape adds its indices to the last batch, so state must be set before the
 * shapes it is meant for. A batch is a run of the index array, which is why indices are only
 * appended until the list is cleared.
 */
#include "platform/ui/ui_draw_list.h"

#include <algorithm>

namespace eng {

void UiDrawList::clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    rawTextures.clear();
    compare_ = UiStencilCompare::Equal;
}

void UiDrawList::setState(uint32_t textureId, UiStencilOp stencil, int stencilRef) {
    setBatchState(textureId, -1, stencil, stencilRef);
}

void UiDrawList::setRawState(const UiRawTexture& texture, UiStencilOp stencil, int stencilRef) {
    const auto same = [&](const UiRawTexture& t) {
        return t.renderTexture == texture.renderTexture && t.texture == texture.texture;
    };
    const auto it = std::find_if(rawTextures.begin(), rawTextures.end(), same);
    // Taken before the push, so a new texture gets the old size, which is the place it is about to
    // fill.
    const auto index = static_cast<int>(it - rawTextures.begin());
    if (it == rawTextures.end()) rawTextures.push_back(texture);
    setBatchState(0, index, stencil, stencilRef);
}

void UiDrawList::setBatchState(uint32_t textureId, int rawTexture, UiStencilOp stencil, int stencilRef) {
    // Mask edits ignore the override, so a comparison left over from the last graphic neither
    // alters them nor splits their batches.
    const UiStencilCompare compare = stencil == UiStencilOp::Draw ? compare_ : UiStencilCompare::Equal;
    if (!batches.empty()) {
        const UiBatch& last = batches.back();
        if (last.textureId == textureId && last.rawTexture == rawTexture && last.stencil == stencil &&
            last.stencilRef == stencilRef && last.compare == compare)
            return;
        // A state that received no shapes leaves no empty batch behind.
        if (last.indexCount == 0) batches.pop_back();
    }
    batches.push_back({textureId, stencil, stencilRef, static_cast<uint32_t>(indices.size()), 0, rawTexture, compare});
}

void UiDrawList::addQuad(Vec2 min, Vec2 max, const Rect& uv, Color32 color) {
    if (batches.empty()) setState(0, UiStencilOp::Draw, 0);
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{min.x, min.y}, {uv.x, uv.y}, color});
    vertices.push_back({{max.x, min.y}, {uv.xMax(), uv.y}, color});
    vertices.push_back({{max.x, max.y}, {uv.xMax(), uv.yMax()}, color});
    vertices.push_back({{min.x, max.y}, {uv.x, uv.yMax()}, color});
    // Both triangles use corners 0 and 2. For a second quad base is 4, giving 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    batches.back().indexCount += 6;
}

void UiDrawList::addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    if (batches.empty()) setState(0, UiStencilOp::Draw, 0);
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    for (uint32_t i : {0u, 1u, 2u}) indices.push_back(base + i);
    batches.back().indexCount += 3;
}

}  // namespace eng
