#pragma once
// The bake input of a loaded scene, read from its collider components (not from the physics engine, so
// tools bake without simulating anything).
#include "platform/nav/nav_types.h"

namespace eng {

class World;

// Every enabled static collider of the world's active objects as world-space triangles, with the area of
// its nearest NavigationStatic marker (kNavAreaNotWalkable without one, so unmarked colliders block).
// Boxes, spheres, capsules and meshes are read; triggers, colliders moving with a Rigidbody, character
// controllers and wheels are left out. Objects come in the world's order, so the same scene always gives
// the same input.
NavBuildInput navInputFromWorld(const World& world);

}  // namespace eng
