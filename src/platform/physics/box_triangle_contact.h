#pragma once
// Contacts between a box and one triangle by separating axes: the pair's touching features are found along
// the axis of least overlap and the contact points are clipped from them. The physics step uses it for boxes
// against triangle meshes, where it costs a fraction of Bullet's general convex test (crates on level
// geometry are the bulk of a busy step).
#include "platform/math/vec.h"

namespace eng::detail {

struct BoxTriangleContact {
    Vec3 pointOnTriangle;
    Vec3 normal;     // unit, from the triangle toward the box
    float distance;  // along the normal; negative while they overlap
};

// A clipped face has at most 4 + 3 corners.
inline constexpr int kMaxBoxTriangleContacts = 7;

// The box is centred at the origin on its own axes with half extents `half`; the triangle is given in the
// box's space. Contacts up to `reach` apart are written to `out`; returns how many. Degenerate triangles
// give none.
int boxTriangleContacts(const Vec3& half, const Vec3 (&triangle)[3], float reach,
                        BoxTriangleContact (&out)[kMaxBoxTriangleContacts]);

}  // namespace eng::detail
