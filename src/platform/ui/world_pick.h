#pragma once
// Pointers that no UI element takes go on into the 3D world: what lies under them is the nearest collider
// on the ray from the main camera through the pointer.
#include "platform/math/vec.h"

namespace eng {

class GameObject;
class World;

// The object of the nearest collider under a screen point (pixels, origin bottom-left), or null when the
// world has no physics or no main camera. It looks at the layers the camera draws except "Ignore
// Raycast", up to the camera's far plane; trigger volumes count only with `hitTriggers`.
GameObject* pickCollider(const World& world, Vec2 screenPoint, bool hitTriggers = false);

}  // namespace eng
