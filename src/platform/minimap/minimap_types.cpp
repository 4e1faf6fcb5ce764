/*
 * Exposes the minimap components' settings and the zoom and big map methods under string names,
 * then adds three sprites computed from formulas instead of image files. Each sprite function
 * works around a middle of 0.5 and turns a signed distance into coverage with soft. Registration
 * may be repeated, but the sprites are added only on the first run.
 */
#include "platform/minimap/minimap_types.h"

#include <algorithm>
#include <cmath>

#include "platform/minimap/minimap.h"
#include "platform/minimap/minimap_icons.h"
#include "platform/minimap/minimap_marker.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_sprites.h"

namespace eng {

namespace {

// Coverage with a soft edge one `texel` wide: 1 inside (negative distance), 0 outside.
float soft(float distance, float texel) { return 0.5f - distance / texel; }

void addMapSprites() {
    static bool added = false;  // registration may run more than once (tests)
    if (added) return;
    added = true;
    // The round map's mask and background.
    addCoverageSprite("MinimapDisc", 256, [](float x, float y) {
        // The radius of 0.5 makes the disc touch the sprite's edges. Coverage is 0.5 exactly on
        // the circle, 1 half a texel inside and 0 half a texel outside; soft itself does not clamp
        // values beyond that.
        return soft(std::hypot(x - 0.5f, y - 0.5f) - 0.5f, 1.0f / 256);
    });
    addCoverageSprite("MinimapDot", 64, [](float x, float y) {
        // A radius of 0.42 leaves a margin of about 5 of the 64 texels, so the soft edge is not
        // cut off at the border.
        return soft(std::hypot(x - 0.5f, y - 0.5f) - 0.42f, 1.0f / 64);
    });
    // An arrow head pointing up: inside all three edges of the triangle, minus a notch at its base.
    addCoverageSprite("MinimapArrow", 64, [](float x, float y) {
        // ax folds the sprite about its vertical middle, so one expression serves both slanted
        // edges.
        const float texel = 1.0f / 64, ax = std::abs(x - 0.5f);
        // Zero where ax is half of 0.94 - y: the tip is at y 0.94, and at y 0.54 the edge lies 0.2
        // from the middle. The weights form a vector of length about 1.006, so the result is
        // nearly a true distance and the edge stays about one texel soft.
        const float sides = (ax * 0.9f + (y - 0.94f) * 0.45f);   // the two slanted edges
        const float notch = 0.3f - y + ax * 0.7f;                 // the cut at the base
        return std::min(soft(sides, texel), soft(notch, texel));
    });
}

}  // namespace

void registerMinimapTypes() {
    // height_, bigMapOpen_ and texture_ are left out because they are run-time state that awake
    // and the map methods set.
    registerType<Minimap>("Minimap")
        .field<&Minimap::target>("target")
        .field<&Minimap::targetTag>("targetTag")
        .field<&Minimap::mapCamera>("mapCamera")
        .field<&Minimap::smallMap>("smallMap")
        .field<&Minimap::smallMapImage>("smallMapImage")
        .field<&Minimap::bigMap>("bigMap")
        .field<&Minimap::bigMapImage>("bigMapImage")
        .field<&Minimap::defaultHeight>("defaultHeight")
        .field<&Minimap::minHeight>("minHeight")
        .field<&Minimap::maxHeight>("maxHeight")
        .field<&Minimap::zoomStep>("zoomStep")
        .field<&Minimap::rotateWithTarget>("rotateWithTarget")
        .field<&Minimap::textureSize>("textureSize")
        .field<&Minimap::bigMapSize>("bigMapSize")
        .field<&Minimap::minBigMapSize>("minBigMapSize")
        .field<&Minimap::maxBigMapSize>("maxBigMapSize")
        .field<&Minimap::bigMapTextureSize>("bigMapTextureSize")
        .method<&Minimap::ZoomIn>("ZoomIn")
        .method<&Minimap::ZoomOut>("ZoomOut")
        .method<&Minimap::ShowBigMap>("ShowBigMap")
        .method<&Minimap::ToggleBigMap>("ToggleBigMap");
    registerType<MinimapMarker>("MinimapMarker")
        .field<&MinimapMarker::icon>("icon")
        .field<&MinimapMarker::color>("color")
        .field<&MinimapMarker::size>("size")
        .field<&MinimapMarker::rotateWithObject>("rotateWithObject")
        .field<&MinimapMarker::clampToRim>("clampToRim")
        .field<&MinimapMarker::order>("order");
    registerType<MinimapIcons>("MinimapIcons")
        .base<Graphic>()
        .field<&MinimapIcons::mapCamera>("mapCamera")
        .field<&MinimapIcons::round>("round");
    // MinimapMarker's default icon, MinimapDot, is one of the sprites added here.
    addMapSprites();
}

}  // namespace eng
