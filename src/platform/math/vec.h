#pragma once
// 2, 3 and 4 component float vectors. World axes: +X right, +Y up, +Z forward (left-handed).
// Equality is exact; compare with a tolerance where rounding matters.
#include "platform/math/mathf.h"

namespace eng {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
    static constexpr Vec2 up() { return {0, 1}; }
    static constexpr Vec2 right() { return {1, 0}; }

    // Index 0 is x; any other index reads y.
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    constexpr float& operator[](int i) { return i == 0 ? x : y; }

    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}
    constexpr explicit Vec3(Vec2 xy, float az = 0) : x(xy.x), y(xy.y), z(az) {}

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    // Index 0 is x, 1 is y; any other index reads z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4() = default;
    constexpr Vec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    constexpr Vec4(Vec3 xyz, float aw) : x(xyz.x), y(xyz.y), z(xyz.z), w(aw) {}

    // Index 0 is x, 1 is y, 2 is z; any other index reads w.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr Vec4& operator+=(Vec4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vec4& operator-=(Vec4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vec4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
    constexpr bool operator==(const Vec4&) const = default;
};

// --- Arithmetic ---------------------------------------------------------------
constexpr Vec2 operator+(Vec2 a, Vec2 b) { return a += b; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return a -= b; }
constexpr Vec2 operator-(Vec2 v) { return {-v.x, -v.y}; }
constexpr Vec2 operator*(Vec2 v, float s) { return v *= s; }
constexpr Vec2 operator*(float s, Vec2 v) { return v *= s; }
constexpr Vec2 operator/(Vec2 v, float s) { return v /= s; }

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return a += b; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return a -= b; }
constexpr Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3 operator*(Vec3 v, float s) { return v *= s; }
constexpr Vec3 operator*(float s, Vec3 v) { return v *= s; }
constexpr Vec3 operator/(Vec3 v, float s) { return v /= s; }

constexpr Vec4 operator+(Vec4 a, Vec4 b) { return a += b; }
constexpr Vec4 operator-(Vec4 a, Vec4 b) { return a -= b; }
constexpr Vec4 operator-(Vec4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vec4 operator*(Vec4 v, float s) { return v *= s; }
constexpr Vec4 operator*(float s, Vec4 v) { return v *= s; }
constexpr Vec4 operator/(Vec4 v, float s) { return v /= s; }

// Componentwise product.
constexpr Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

constexpr Vec2 min(Vec2 a, Vec2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
constexpr Vec3 min(Vec3 a, Vec3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vec2 max(Vec2 a, Vec2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
constexpr Vec3 max(Vec3 a, Vec3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr float dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// cross(right, up) == forward; cross(up, forward) == right.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr float sqrLength(Vec2 v) { return dot(v, v); }
constexpr float sqrLength(Vec3 v) { return dot(v, v); }
float length(Vec2 v);
float length(Vec3 v);
float distance(Vec2 a, Vec2 b);
float distance(Vec3 a, Vec3 b);
// Unit vector along v; zero for vectors shorter than mathf::kEpsilon.
Vec2 normalize(Vec2 v);
Vec3 normalize(Vec3 v);

// --- Interpolation --------------------------------------------------------------
constexpr Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr Vec4 lerpUnclamped(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
constexpr Vec4 lerp(Vec4 a, Vec4 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
// a + (b - a) * clamp(t, 0, 1), per component.
constexpr Vec2 approach(Vec2 a, Vec2 b, float t) { return lerp(a, b, t); }
constexpr Vec3 approach(Vec3 a, Vec3 b, float t) { return lerp(a, b, t); }

// Steps toward target by at most maxDistance, landing exactly on it.
Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistance);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
// Spherical blend: the direction turns along the arc and the length blends linearly; t clamped.
// If one input is zero, only the length blends (the other keeps its direction).
Vec3 slerp(Vec3 a, Vec3 b, float t);
// Critically damped spring toward target; `velocity` is the caller's state. smoothTime is
// floored at 1e-4 s, maxSpeed limits the speed, and the result never overshoots the target.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = mathf::kInfinity);

// --- Geometry helpers -----------------------------------------------------------
Vec2 clampMagnitude(Vec2 v, float maxLength);
Vec3 clampMagnitude(Vec3 v, float maxLength);
// Part of v along onNormal (zero when onNormal is zero).
constexpr Vec3 project(Vec3 v, Vec3 onNormal) {
    const float sqr = sqrLength(onNormal);
    if (sqr < mathf::kEpsilon * mathf::kEpsilon) return Vec3::zero();
    return onNormal * (dot(v, onNormal) / sqr);
}
constexpr Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }
// Mirror of direction off a surface with the given unit normal.
constexpr Vec2 reflect(Vec2 direction, Vec2 normal) { return direction - normal * (2.0f * dot(normal, direction)); }
constexpr Vec3 reflect(Vec3 direction, Vec3 normal) { return direction - normal * (2.0f * dot(normal, direction)); }
// A unit vector perpendicular to v (an arbitrary but stable choice); zero for a zero v.
Vec3 anyPerpendicular(Vec3 v);

// Unsigned angle in degrees in [0, 180]; 0 when either input has zero length.
float angle(Vec2 from, Vec2 to);
float angle(Vec3 from, Vec3 to);
// Angle in degrees in (-180, 180]: positive counter-clockwise (from +X toward +Y).
float signedAngle(Vec2 from, Vec2 to);
// Angle in degrees, positive when the turn from `from` to `to` is a positive turn about `axis`
// (signedAngle(forward, right, up) == 90).
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);

bool isFinite(Vec2 v);
bool isFinite(Vec3 v);
bool isFinite(Vec4 v);

}  // namespace eng
