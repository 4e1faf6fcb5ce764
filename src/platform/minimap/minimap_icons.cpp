/*
 * Turns the enabled markers of this component's world into textured quads over the map image.
 * addShapes gathers and sorts them, places each one with placeOnMap and scales the -1..1 result to
 * the image's rectangle. drawOrder_ is scratch storage refilled on each call, which is why a const
 * method may change it.
 */
#include "platform/minimap/minimap_icons.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/minimap/map_placement.h"
#include "platform/minimap/minimap_marker.h"
#include "platform/render/enabled_list.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_sprites.h"

namespace eng {

namespace {

Mat4 mapViewProjection(const Camera& camera, const Rect& image) {
    const RenderTexturePtr& t = camera.targetTexture;
    // The texture's own shape comes first, so icons are projected with the proportions of the
    // picture they lie on.
    const float aspect = t ? static_cast<float>(t->width) / static_cast<float>(t->height)
                           : (image.height > 0 ? image.width / image.height : 1.0f);
    return camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
}

// A sprite centred on `centre`, `half` pixels each way, turned `degrees` clockwise.
void addTurnedSprite(UiDrawList& out, const Sprite& sprite, Vec2 centre, float half, float degrees, Color32 color) {
    const float a = degrees * mathf::kDeg2Rad, c = std::cos(a), s = std::sin(a);
    auto corner = [&](float x, float y, float u, float v) {
        // A clockwise turn with y up: at 90 degrees c is 0 and s is 1, so the offset (0, 1) moves
        // to (1, 0).
        return UiVertex{{centre.x + (x * c + y * s) * half, centre.y + (-x * s + y * c) * half}, {u, v}, color};
    };
    const Rect& uv = sprite.uv;
    const UiVertex lowLeft = corner(-1, -1, uv.x, uv.y), lowRight = corner(1, -1, uv.xMax(), uv.y);
    const UiVertex upRight = corner(1, 1, uv.xMax(), uv.yMax()), upLeft = corner(-1, 1, uv.x, uv.yMax());
    out.addTriangle(lowLeft, lowRight, upRight);
    out.addTriangle(lowLeft, upRight, upLeft);
}

}  // namespace

void MinimapIcons::addShapes(const UiShapeContext& c) const {
    const Camera* camera = mapCamera.get();
    if (!camera) return;
    const Mat4 viewProjection = mapViewProjection(*camera, c.screenRect);
    const Vec2 halfMap{c.screenRect.width * 0.5f, c.screenRect.height * 0.5f};
    const Vec2 centre = c.screenRect.center();
    drawOrder_.clear();
    for (const MinimapMarker* m : detail::enabledList<MinimapMarker>())
        if (m->gameObject().world() == gameObject().world() && !m->removed()) drawOrder_.push_back(m);
    // Stability keeps markers of equal order in their list order, so overlapping icons do not
    // trade places through sorting.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const MinimapMarker* a, const MinimapMarker* b) { return a->order < b->order; });
    for (const MinimapMarker* m : drawOrder_) {
        // For example, a half of 18 on a map with halfMap 100 gives a rim of 0.82. The 0.05 floor
        // matters for icons as large as the map: placeOnMap would take a rim of 0 or less for a
        // square map.
        const float half = m->size * c.pixelScale * 0.5f;
        // A clamped icon stays whole inside the round map.
        const float rim = round && m->clampToRim ? std::max(0.05f, 1 - half / std::min(halfMap.x, halfMap.y)) : 0;
        const Transform& t = m->transform();
        const MapPlacement p = placeOnMap(viewProjection, t.position(), t.forward(), rim);
        // A marker that does not clamp was tested against the square only, so the corners are cut
        // here: (0.9, 0.9) passes that test but has length 1.27.
        if (!p.visible || (round && !m->clampToRim && length(p.position) > 1)) continue;
        Color tint = m->color;
        tint.a *= m->opacity() * c.alpha;
        const Sprite& sprite = uiTextures().sprite(m->icon);
        c.out.setState(sprite.textureId, c.stencil, c.stencilRef);
        addTurnedSprite(c.out, sprite, centre + Vec2{p.position.x * halfMap.x, p.position.y * halfMap.y}, half,
                        m->rotateWithObject ? p.heading : 0, toRGBA8(tint));
    }
}

}  // namespace eng
