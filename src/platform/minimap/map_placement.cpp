/*
 * Projects a point and a second one a step ahead through the same matrix, so a turned or mirrored
 * map affects position and heading alike.
 */
#include "platform/minimap/map_placement.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace eng {

namespace {

Vec2 onImage(const Mat4& viewProjection, Vec3 world) {
    const Vec4 clip = viewProjection * Vec4(world, 1);
    const float w = clip.w != 0 ? clip.w : 1.0f;
    return {clip.x / w, clip.y / w};
}

}  // namespace

MapPlacement placeOnMap(const Mat4& viewProjection, Vec3 world, Vec3 forward, float rimRadius) {
    MapPlacement out;
    out.position = onImage(viewProjection, world);
    const Vec2 ahead = onImage(viewProjection, world + forward) - out.position;
    // With x first the angle runs clockwise from up: an offset of (1, 0) gives 90. An exactly zero
    // offset keeps heading 0.
    if (ahead.x != 0 || ahead.y != 0) out.heading = std::atan2(ahead.x, ahead.y) * mathf::kRad2Deg;
    if (rimRadius > 0) {
        const float distance = length(out.position);
        if (distance > rimRadius) {
            out.position = out.position * (rimRadius / distance);
            out.onRim = true;
        }
    } else {
        out.visible = std::abs(out.position.x) <= 1 && std::abs(out.position.y) <= 1;
    }
    return out;
}

}  // namespace eng
