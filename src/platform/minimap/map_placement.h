#pragma once
// Where a world point falls on a map image. The map is what a camera sees, so the placement goes through
// that camera's view and projection: a map that turns with the player, a north-up map and a mirrored one
// (negative orthographic size) all place their icons right without special cases.
#include "platform/math/mat4.h"
#include "platform/math/vec.h"

namespace eng {

struct MapPlacement {
    Vec2 position;        // -1..1 across the map image, x to the right, y up; (0, 0) is its centre
    float heading = 0;    // the object's facing on the map, degrees clockwise from the map's up
    bool onRim = false;   // outside the round map, pulled onto its rim
    bool visible = true;  // false: outside a map that does not clamp
};

// `rimRadius` > 0: a round map whose icons stay within that radius (1 is the image's edge), pulled onto
// the rim when outside; 0: a square map whose outside points are not visible.
MapPlacement placeOnMap(const Mat4& viewProjection, Vec3 world, Vec3 forward, float rimRadius);

}  // namespace eng
