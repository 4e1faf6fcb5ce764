#pragma once
// Rotations as unit quaternions. Left-handed: a positive turn about +Y takes +Z (forward) toward
// +X (right), about +X takes +Y toward +Z (so forward pitches down), about +Z takes +X toward +Y.
// Euler angles are degrees, applied Z first, then X, then Y: euler(x, y, z) == Ry * Rx * Rz.
// Equality is exact (components); use angle() or dot() to compare rotations with a tolerance.
#include "platform/math/vec.h"

namespace eng {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    static constexpr Quat identity() { return {}; }
    constexpr bool operator==(const Quat&) const = default;
};

// a * b turns by b first, then by a.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the unit quaternion q.
constexpr Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 axis{q.x, q.y, q.z};
    const Vec3 t = cross(axis, v) * 2.0f;
    return v + t * q.w + cross(axis, t);
}

constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// True when q is too short to stand for a rotation.
bool isZero(Quat q);
// Unit quaternion along q; identity for a zero quaternion.
Quat normalize(Quat q);
// As normalize, and tells the caller that q was zero (so it can warn and skip).
Quat normalizedOrIdentity(Quat q, bool& wasZero);
// The opposite rotation; accepts non-unit input; identity for a zero quaternion.
Quat inverse(Quat q);
bool isFinite(Quat q);

// The angle in degrees, [0, 180], of the turn from a to b.
float angle(Quat a, Quat b);

Quat euler(float xDegrees, float yDegrees, float zDegrees);
Quat euler(Vec3 degrees);
// Euler angles of q, each in [0, 360). At +-90 degrees pitch the roll (z) reads back as 0.
Vec3 eulerAngles(Quat q);

// Turn of `degrees` about `axis` (need not be unit); identity for a zero axis.
Quat angleAxis(float degrees, Vec3 axis);
// Angle in [0, 360] and unit axis of q; the axis is +X for the identity.
void toAngleAxis(Quat q, float& degrees, Vec3& axis);

// Rotation whose +Z points along forward and whose +Y leans toward up. Zero forward gives the
// identity; a forward parallel to up (or a zero up) still gives a rotation that faces forward.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
// Shortest rotation turning `from` onto `to`: 180 degrees about a perpendicular axis for opposite
// vectors, identity when either is zero.
Quat fromToRotation(Vec3 from, Vec3 to);

// Spherical blend along the shortest path; non-unit input is normalised. slerp clamps t to [0, 1].
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);
// Normalised componentwise blend along the shortest path; lerp clamps t, nlerp does not.
Quat nlerp(Quat a, Quat b, float t);
Quat lerp(Quat a, Quat b, float t);
// Turns from toward to by at most maxDegrees; returns `to` itself once it is within reach.
// A negative maxDegrees does not move.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace eng
