#include "platform/math/quat.h"

#include <cmath>

namespace eng {
namespace {

constexpr Quat scaled(Quat q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
constexpr Quat added(Quat a, Quat b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Quat conjugate(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
constexpr Vec3 vectorPart(Quat q) { return {q.x, q.y, q.z}; }

float quatLength(Quat q) { return std::sqrt(dot(q, q)); }

// b flipped onto a's hemisphere so that blends take the short way round.
Quat nearestSign(Quat a, Quat b) { return dot(a, b) < 0.0f ? scaled(b, -1.0f) : b; }

// Wraps degrees into [0, 360).
float wrapDegrees(float degrees) { return mathf::repeat(degrees, 360.0f); }

// The rotation taking +X, +Y, +Z onto the given orthonormal axes.
Quat fromBasis(Vec3 right, Vec3 up, Vec3 forward) {
    // Matrix to quaternion, picking the largest diagonal term to stay well conditioned.
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return normalize(q);
}

}  // namespace

bool isZero(Quat q) { return quatLength(q) <= mathf::kEpsilon; }

Quat normalize(Quat q) {
    const float len = quatLength(q);
    return len > mathf::kEpsilon ? scaled(q, 1.0f / len) : Quat::identity();
}

Quat normalizedOrIdentity(Quat q, bool& wasZero) {
    wasZero = isZero(q);
    return normalize(q);
}

Quat inverse(Quat q) {
    const float sqr = dot(q, q);
    if (sqr <= mathf::kEpsilon * mathf::kEpsilon) return Quat::identity();
    return scaled(conjugate(q), 1.0f / sqr);
}

bool isFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

float angle(Quat a, Quat b) {
    const Quat delta = conjugate(normalize(a)) * normalize(b);
    // atan2 stays precise for small angles, where acos(w) loses most of its digits.
    return 2.0f * std::atan2(length(vectorPart(delta)), std::fabs(delta.w)) * mathf::kRad2Deg;
}

Quat euler(float xDegrees, float yDegrees, float zDegrees) {
    return angleAxis(yDegrees, Vec3::up()) * angleAxis(xDegrees, Vec3::right()) *
           angleAxis(zDegrees, Vec3::forward());
}

Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }

Vec3 eulerAngles(Quat q) {
    // Worked in double: near straight up or down the angles come from tiny matrix entries, and
    // single precision would lose the yaw there.
    const double len = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    if (len < mathf::kEpsilon) return Vec3::zero();
    const double x = q.x / len, y = q.y / len, z = q.z / len, w = q.w / len;
    // The rotation matrix entries the Y * X * Z order needs (row, column).
    const double m12 = 2.0 * (y * z - w * x);  // -sin(pitch)
    const double m10 = 2.0 * (x * y + w * z);  // cos(pitch) * sin(roll)
    const double m11 = 1.0 - 2.0 * (x * x + z * z);  // cos(pitch) * cos(roll)
    const double cosPitch = std::hypot(m10, m11);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > 1e-6) {
        const double m02 = 2.0 * (x * z + w * y);
        const double m22 = 1.0 - 2.0 * (x * x + y * y);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; give it all to yaw.
        const double m20 = 2.0 * (x * z - w * y);
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        yaw = std::atan2(-m20, m00);
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return {wrapDegrees(float(pitch * kToDegrees)), wrapDegrees(float(yaw * kToDegrees)),
            wrapDegrees(float(roll * kToDegrees))};
}

Quat angleAxis(float degrees, Vec3 axis) {
    const Vec3 unit = normalize(axis);
    if (unit == Vec3::zero()) return Quat::identity();
    const float half = degrees * mathf::kDeg2Rad * 0.5f;
    const Vec3 v = unit * std::sin(half);
    return {v.x, v.y, v.z, std::cos(half)};
}

void toAngleAxis(Quat q, float& degrees, Vec3& axis) {
    q = normalize(q);
    degrees = 2.0f * std::acos(mathf::clamp(q.w, -1.0f, 1.0f)) * mathf::kRad2Deg;
    const float sinHalf = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
    axis = sinHalf > 1e-6f ? vectorPart(q) / sinHalf : Vec3::right();
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = normalize(forward);
    if (f == Vec3::zero()) return Quat::identity();
    const Vec3 r = normalize(cross(up, f));
    if (r == Vec3::zero()) return fromToRotation(Vec3::forward(), f);  // up is no help
    return fromBasis(r, cross(f, r), f);
}

Quat fromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = normalize(from);
    const Vec3 b = normalize(to);
    if (a == Vec3::zero() || b == Vec3::zero()) return Quat::identity();
    const float cosine = dot(a, b);
    if (cosine < -0.999999f) {
        const Vec3 axis = anyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way construction: (a x b, 1 + a.b) normalised is the turn by the angle between them.
    const Vec3 c = cross(a, b);
    return normalize(Quat{c.x, c.y, c.z, 1.0f + cosine});
}

Quat slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, mathf::clamp01(t)); }

Quat slerpUnclamped(Quat a, Quat b, float t) {
    a = normalize(a);
    b = nearestSign(a, normalize(b));
    const float cosine = mathf::clamp(dot(a, b), -1.0f, 1.0f);
    if (cosine > 0.9995f) return nlerp(a, b, t);  // nearly equal: the chord is the arc
    const float theta = std::acos(cosine);
    const float sinTheta = std::sin(theta);
    const float weightA = std::sin((1.0f - t) * theta) / sinTheta;
    const float weightB = std::sin(t * theta) / sinTheta;
    return normalize(added(scaled(a, weightA), scaled(b, weightB)));
}

Quat nlerp(Quat a, Quat b, float t) {
    a = normalize(a);
    b = nearestSign(a, normalize(b));
    return normalize(added(scaled(a, 1.0f - t), scaled(b, t)));
}

Quat lerp(Quat a, Quat b, float t) { return nlerp(a, b, mathf::clamp01(t)); }

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float degrees = angle(from, to);
    if (degrees <= maxDegrees || degrees == 0.0f) return to;
    if (maxDegrees <= 0.0f) return from;
    return slerpUnclamped(from, to, maxDegrees / degrees);
}

}  // namespace eng
