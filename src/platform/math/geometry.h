#pragma once
// Simple shapes for queries: screen rectangles, axis-aligned boxes, rays and planes.
#include "platform/math/vec.h"

namespace eng {

// Axis-aligned rectangle from its minimum corner (x, y) and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {xMax(), yMax()}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The minimum edges are inside, the maximum edges are not.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    // True when the rectangles share some area (touching edges do not count).
    constexpr bool overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A half-line from origin along a unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward();

    Ray() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray(Vec3 from, Vec3 along) : origin(from), direction(normalize(along)) {}

    constexpr Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box from its centre and half-size.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    static constexpr Bounds fromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    constexpr Vec3 size() const { return extents * 2.0f; }
    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }
    // Points on the faces are inside.
    constexpr bool contains(Vec3 p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes that touch count as intersecting.
    constexpr bool intersects(const Bounds& o) const {
        const Vec3 lo = min(), hi = max(), oLo = o.min(), oHi = o.max();
        return lo.x <= oHi.x && hi.x >= oLo.x && lo.y <= oHi.y && hi.y >= oLo.y && lo.z <= oHi.z && hi.z >= oLo.z;
    }
    // The point of the box nearest to p (p itself when inside).
    constexpr Vec3 closestPoint(Vec3 p) const { return eng::min(eng::max(p, min()), max()); }
    constexpr float sqrDistance(Vec3 p) const { return sqrLength(closestPoint(p) - p); }

    // Grows the box just enough to hold the point or the other box.
    constexpr void encapsulate(Vec3 p) { *this = fromMinMax(eng::min(min(), p), eng::max(max(), p)); }
    constexpr void encapsulate(const Bounds& o) {
        *this = fromMinMax(eng::min(min(), o.min()), eng::max(max(), o.max()));
    }
    // Grows the size by `amount` on every axis (the extents by half of it).
    constexpr void expand(float amount) { extents += Vec3::one() * (amount * 0.5f); }
    constexpr void expand(Vec3 amount) { extents += amount * 0.5f; }

    // Whether the ray meets the box; `distance` is where it enters (0 when it starts inside or misses).
    bool intersectRay(const Ray& ray, float& distance) const;

    constexpr bool operator==(const Bounds&) const = default;
};

// The points p with dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
    Vec3 normal = Vec3::up();
    float distance = 0;

    Plane() = default;
    Plane(Vec3 inNormal, float inDistance);
    // The plane through `point` facing along `inNormal`.
    Plane(Vec3 inNormal, Vec3 point);
    // The plane through three points; its normal is normalize(cross(b - a, c - a)).
    Plane(Vec3 a, Vec3 b, Vec3 c);

    // Signed: positive on the side the normal points to.
    constexpr float getDistanceToPoint(Vec3 p) const { return dot(normal, p) + distance; }
    constexpr bool getSide(Vec3 p) const { return getDistanceToPoint(p) > 0.0f; }
    constexpr Vec3 closestPointOnPlane(Vec3 p) const { return p - normal * getDistanceToPoint(p); }
    constexpr void flip() {
        normal = -normal;
        distance = -distance;
    }
    // Whether the ray hits the plane ahead of its origin; `enter` is the distance along the ray
    // (negative when the plane lies behind, 0 when the ray runs parallel to it).
    bool raycast(const Ray& ray, float& enter) const;
};

}  // namespace eng
