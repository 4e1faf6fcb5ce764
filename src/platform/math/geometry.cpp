/*
 * Intersects rays with boxes and planes, and builds planes whose normal is normalised on
 * construction. Both ray tests report a distance along the ray, which relies on its direction
 * being unit length.
 */
#include "platform/math/geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool Bounds::intersectRay(const Ray& ray, float& distance) const {
    // Slab test: clip the ray's parameter range against the three pairs of faces.
    distance = 0.0f;
    const Vec3 lo = min(), hi = max();
    float enter = -mathf::kInfinity;
    float exit = mathf::kInfinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;  // parallel and outside this slab
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        // A ray heading in the negative direction meets the high face first, so the pair is put in
        // order.
        if (t0 > t1) std::swap(t0, t1);
        // The ray is inside the box only while inside all slabs, so the latest entry and earliest
        // exit count. Entries 2 and 4 with exits 6 and 5 leave 4 to 5.
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (exit < 0.0f) return false;  // the box is behind the ray
    distance = std::max(enter, 0.0f);
    return true;
}

Plane::Plane(Vec3 inNormal, float inDistance) : normal(normalize(inNormal)), distance(inDistance) {}

// Members initialise in declaration order, so distance is computed from the already normalised
// normal; swapping the two fields would break this.
Plane::Plane(Vec3 inNormal, Vec3 point) : normal(normalize(inNormal)), distance(-dot(normal, point)) {}

Plane::Plane(Vec3 a, Vec3 b, Vec3 c) : normal(normalize(cross(b - a, c - a))), distance(-dot(normal, a)) {}

bool Plane::raycast(const Ray& ray, float& enter) const {
    const float along = dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    // From height 5 straight down onto a level plane through zero, this is -5 / -1 = 5. An origin
    // on the plane gives 0, which counts as a miss.
    enter = -getDistanceToPoint(ray.origin) / along;
    return enter > 0.0f;
}

}  // namespace eng
