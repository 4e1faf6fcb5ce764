#pragma once
// Placing a HUD image over a world point: the image's rectangle is anchored at the canvas's lower-left
// corner and moved to the point's screen position (or to the safe area's border when the point is off
// screen or behind the camera). Shared by the damage-direction cue and the end-point marker.
#include "platform/math/vec.h"

namespace eng {
class Image;
}

namespace game {

// False (nothing moved) when there is no main camera or the image is not under a canvas.
bool placeOverWorldPoint(eng::Image& image, eng::Vec3 worldPoint, float edgeMarginPixels);

}  // namespace game
