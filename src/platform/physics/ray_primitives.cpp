/*
 * Solves ray entry and point containment for boxes, spheres and capsules with closed formulas and
 * no stored state. rayEntry picks a solver by Bullet shape type; the solvers treat the ray as
 * endless, and maxDistance is applied to their result. The shape is centred on its frame's origin,
 * so callers must bring rays and points into that frame first.
 */
#include "platform/physics/ray_primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace eng::detail {
namespace {

// Slab test: the latest entry over the three axes, if it comes before the earliest exit.
bool boxEntry(const btVector3& h, const btVector3& o, const btVector3& d, float& distance, btVector3& normal) {
    float enter = 0, leave = mathf::kInfinity;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its faces: it misses outright or the slab sets
        // no limit. Dividing here could give NaN.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        // With h 1, o -3 and d 1 on x, t0 is 2 and t1 is 4, so the ray enters at 2 with normal -1
        // on x.
        if (t0 > enter) enter = t0, axis = i;
        leave = std::min(leave, t1);
    }
    // axis is still -1 when the origin is inside the box, which counts as a miss.
    if (enter > leave || axis < 0) return false;
    normal = btVector3(0, 0, 0);
    normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    distance = enter;
    return true;
}

// Solves the quadratic for unit d, so its leading factor is 1. With r 1 and o 3 in front of the
// centre, b is -3, disc is 9 - 8 = 1 and the distance is 3 - 1 = 2.
bool sphereEntry(const btVector3& center, float r, const btVector3& o, const btVector3& d, float& distance,
                 btVector3& normal) {
    const btVector3 rel = o - center;
    const float b = rel.dot(d);
    const float disc = b * b - (rel.length2() - r * r);
    if (disc < 0) return false;
    const float root = std::sqrt(disc);
    if (root - b < 0) return false;  // behind the ray
    distance = std::max(0.0f, -b - root);
    normal = (rel + d * distance) / r;
    return true;
}

// A capsule is the union of its side and its two end spheres; the ray enters it where it first enters
// any of them.
bool capsuleEntry(const btCapsuleShape& capsule, const btVector3& o, const btVector3& d, float& distance,
                  btVector3& normal) {
    const int axis = capsule.getUpAxis();
    const float half = capsule.getHalfHeight(), r = capsule.getRadius();
    bool found = false;
    float t;
    btVector3 n;
    btVector3 end(0, 0, 0);
    for (const float side : {-half, half}) {
        end[axis] = side;
        if (sphereEntry(end, r, o, d, t, n) && (!found || t < distance)) found = true, distance = t, normal = n;
    }
    // Without the axis component the side becomes a circle in cross-section. flatD need not be
    // unit length, so a stays in the quadratic; near zero, the ray can enter through the end
    // spheres alone.
    btVector3 flatO = o, flatD = d;
    flatO[axis] = 0;
    flatD[axis] = 0;
    const float a = flatD.length2();
    if (a < 1e-12f) return found;
    const float b = flatO.dot(flatD);
    const float disc = b * b - a * (flatO.length2() - r * r);
    if (disc < 0) return found;
    t = (-b - std::sqrt(disc)) / a;
    // The quadratic describes an endless cylinder, so an entry beyond half along the axis is not
    // on the side.
    if (t < 0 || std::fabs(o[axis] + d[axis] * t) > half || (found && t >= distance)) return found;
    distance = t;
    normal = (flatO + flatD * t) / r;
    return true;
}

}  // namespace

// Keep in step with the switches in insidePrimitive and rayEntry, which return false for other
// types.
bool isRayPrimitive(int shapeType) {
    return shapeType == BOX_SHAPE_PROXYTYPE || shapeType == SPHERE_SHAPE_PROXYTYPE || shapeType == CAPSULE_SHAPE_PROXYTYPE;
}

bool insidePrimitive(const btCollisionShape& shape, const btVector3& p) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return std::fabs(p.x()) <= h.x() && std::fabs(p.y()) <= h.y() && std::fabs(p.z()) <= h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: return p.length() <= static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 q = p;
            const int axis = capsule.getUpAxis();
            // Subtracts the nearest point of the core segment: with half height 1, a point at 1.3
            // along the axis keeps 0.3.
            q[axis] -= std::clamp(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return q.length() <= capsule.getRadius();
        }
        default: return false;
    }
}

bool rayEntry(const btCollisionShape& shape, const btVector3& origin, const btVector3& direction, float maxDistance,
              float& distance, btVector3& normal) {
    bool hit = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = boxEntry(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), origin, direction, distance,
                           normal);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = sphereEntry(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), origin, direction,
                              distance, normal);
            break;
        case CAPSULE_SHAPE_PROXYTYPE:
            hit = capsuleEntry(static_cast<const btCapsuleShape&>(shape), origin, direction, distance, normal);
            break;
        default: break;
    }
    // A hit past maxDistance has already written distance and normal, so read them after a true
    // result.
    return hit && distance <= maxDistance;
}

}  // namespace eng::detail
