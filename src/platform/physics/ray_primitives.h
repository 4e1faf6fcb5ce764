#pragma once
// Rays against boxes, spheres and capsules, solved exactly in the shape's own frame. Bullet's ray against a
// convex shape is an iterative convex cast that can miss very large or very thin boxes (a street slab a
// kilometre long) and is only accurate to a few millimetres, so these shapes never go through it.
#include <btBulletCollisionCommon.h>

namespace eng::detail {

// Whether rays against this Bullet shape type are answered by rayEntry.
bool isRayPrimitive(int shapeType);

// Whether a point (in the shape's frame) lies inside or on a box, sphere or capsule.
bool insidePrimitive(const btCollisionShape& shape, const btVector3& point);

// Where a ray from `origin` along unit `direction` (both in the shape's frame) first enters a box, sphere
// or capsule within `maxDistance`: the distance and the outward normal there. The origin must lie outside.
bool rayEntry(const btCollisionShape& shape, const btVector3& origin, const btVector3& direction, float maxDistance,
              float& distance, btVector3& normal);

}  // namespace eng::detail
