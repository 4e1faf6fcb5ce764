#include "platform/render/frustum.h"

#include <cmath>

namespace eng {

namespace {
Plane planeFrom(Vec4 v) {
    const float len = length(Vec3(v.x, v.y, v.z));
    if (len < mathf::kEpsilon) return Plane(Vec3::up(), mathf::kInfinity);  // never culls
    return Plane(Vec3(v.x, v.y, v.z) / len, v.w / len);
}
}  // namespace

Frustum Frustum::fromViewProjection(const Mat4& vp) {
    // A clip-space point is inside when -w <= x, y, z <= w; each bound is a plane row3 +- row_i.
    const Vec4 r0 = vp.getRow(0), r1 = vp.getRow(1), r2 = vp.getRow(2), r3 = vp.getRow(3);
    return {{planeFrom(r3 + r0), planeFrom(r3 - r0), planeFrom(r3 + r1), planeFrom(r3 - r1), planeFrom(r3 + r2),
             planeFrom(r3 - r2)}};
}

bool Frustum::intersects(const Bounds& box) const {
    for (const Plane& p : planes) {
        const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                            std::fabs(p.normal.z) * box.extents.z;
        if (p.getDistanceToPoint(box.center) < -reach) return false;
    }
    return true;
}

}  // namespace eng
