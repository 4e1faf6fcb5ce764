#pragma once
// NavigationStatic: marks the static colliders on its object and below it as ground the navigation mesh
// is baked from, with the area type their surfaces get (kNavAreaWalkable by default; an area such as
// pavements lets agents and queries pick it by mask). The nearest marker up the hierarchy decides, so a
// city block can be marked walkable and its "Buildings" child kNavAreaNotWalkable.
//
// Static colliders without a marker still block: they are solid, but nothing on them is walkable, and
// boxes, spheres and capsules among them cut the ground inside them away. A walkable collider taller than
// an agent should be a box or a mesh with no floor inside (mark buildings not walkable, or leave them
// unmarked).
// Triggers, colliders moving with a Rigidbody and character controllers are not part of the bake.
#include "platform/nav/nav_types.h"
#include "platform/scene/component.h"

namespace eng {

class NavigationStatic : public Component {
public:
    int area = kNavAreaWalkable;  // 0..15; kNavAreaNotWalkable makes the marked colliders solid only

    void onValidate() override;
};

}  // namespace eng
