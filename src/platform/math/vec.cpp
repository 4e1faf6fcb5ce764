/*
 * Implements the vector operations that need square roots or trigonometry: lengths, normalising,
 * limited steps, angles, arc blends and spring smoothing. Templates hold the logic common to Vec2
 * and Vec3, and the public overloads forward to them. Vectors no longer than kEpsilon normalise to
 * exactly zero, and the angle functions compare against that zero to detect input without a
 * direction.
 */
#include "platform/math/vec.h"

#include <cmath>

namespace eng {
namespace {

// The threshold avoids dividing by a zero or tiny length, which would blow rounding noise up into
// a direction.
template <typename V>
V normalizeOrZero(V v) {
    const float len = length(v);
    return len > mathf::kEpsilon ? v / len : V{};
}

template <typename V>
V moveTowardsImpl(V current, V target, float maxDistance) {
    const V delta = target - current;
    const float sqr = sqrLength(delta);
    // Squaring loses the sign of maxDistance, so it is checked separately; a negative one steps
    // away from the target. The zero test also protects the division below.
    if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
    // From (0, 0) toward (3, 4) with maxDistance 2.5 the factor is 2.5 / 5, giving (1.5, 2).
    return current + delta * (maxDistance / std::sqrt(sqr));
}

template <typename V>
V clampMagnitudeImpl(V v, float maxLength) {
    // Comparing squares skips the square root for vectors already short enough; an infinite limit
    // returns v as it is.
    if (sqrLength(v) <= maxLength * maxLength) return v;
    return normalize(v) * maxLength;
}

}  // namespace

float length(Vec2 v) { return std::sqrt(sqrLength(v)); }
float length(Vec3 v) { return std::sqrt(sqrLength(v)); }
float distance(Vec2 a, Vec2 b) { return length(a - b); }
float distance(Vec3 a, Vec3 b) { return length(a - b); }
Vec2 normalize(Vec2 v) { return normalizeOrZero(v); }
Vec3 normalize(Vec3 v) { return normalizeOrZero(v); }

Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistance) {
    return moveTowardsImpl(current, target, maxDistance);
}
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    return moveTowardsImpl(current, target, maxDistance);
}

Vec2 clampMagnitude(Vec2 v, float maxLength) { return clampMagnitudeImpl(v, maxLength); }
Vec3 clampMagnitude(Vec3 v, float maxLength) { return clampMagnitudeImpl(v, maxLength); }

Vec3 anyPerpendicular(Vec3 v) {
    // Cross with the world axis least aligned with v, so the result never degenerates.
    const Vec3 n = normalize(v);
    // When |n.x| reaches 0.9, |n.y| is at most about 0.44, so +Y is then far from parallel. A zero
    // v gives a zero result.
    const Vec3 helper = std::fabs(n.x) < 0.9f ? Vec3::right() : Vec3::up();
    return normalize(cross(n, helper));
}

float angle(Vec2 from, Vec2 to) { return std::fabs(signedAngle(from, to)); }

float angle(Vec3 from, Vec3 to) {
    const Vec3 a = normalize(from);
    const Vec3 b = normalize(to);
    if (a == Vec3::zero() || b == Vec3::zero()) return 0.0f;
    // atan2 keeps full precision near 0 and 180 degrees, where acos(dot) does not.
    return std::atan2(length(cross(a, b)), dot(a, b)) * mathf::kRad2Deg;
}

float signedAngle(Vec2 from, Vec2 to) {
    const Vec2 a = normalize(from);
    const Vec2 b = normalize(to);
    if (a == Vec2::zero() || b == Vec2::zero()) return 0.0f;
    const float crossZ = a.x * b.y - a.y * b.x;
    // The magnitude and the sign are worked out apart so that opposite vectors give +180 even when
    // crossZ is -0.
    const float unsignedDegrees = std::atan2(std::fabs(crossZ), dot(a, b)) * mathf::kRad2Deg;
    return unsignedDegrees * mathf::sign(crossZ);
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    // Only the sign of the dot product matters, so axis need not be unit length. An axis lying in
    // the plane of the two vectors gives a positive angle.
    return angle(from, to) * mathf::sign(dot(axis, cross(from, to)));
}

// Direction turns along the arc while length blends linearly: halfway from (2, 0, 0) to (0, 4, 0)
// points at 45 degrees with length 3.
Vec3 slerp(Vec3 a, Vec3 b, float t) {
    t = mathf::clamp01(t);
    const float lengthA = length(a);
    const float lengthB = length(b);
    // A vector this short has no usable direction, so the blend is a straight line.
    if (lengthA <= mathf::kEpsilon || lengthB <= mathf::kEpsilon) return lerpUnclamped(a, b, t);

    const Vec3 dirA = a / lengthA;
    const Vec3 dirB = b / lengthB;
    const float cosTheta = dot(dirA, dirB);
    // The unit vector in the plane of the turn, perpendicular to dirA, pointing toward dirB.
    Vec3 toward = dirB - dirA * cosTheta;
    // What remains after removing the part along dirA is near zero for both equal and opposite
    // directions; the sign of cosTheta tells them apart.
    if (sqrLength(toward) < 1e-12f) {
        if (cosTheta > 0.0f) return dirA * mathf::lerpUnclamped(lengthA, lengthB, t);
        toward = anyPerpendicular(dirA);  // opposite: any plane through both will do
    } else {
        toward = normalize(toward);
    }
    const float theta = std::atan2(length(cross(dirA, dirB)), cosTheta) * t;
    // toward is unit length and perpendicular to dirA, so this sum stays unit length and the
    // length is applied only afterwards.
    const Vec3 dir = dirA * std::cos(theta) + toward * std::sin(theta);
    return dir * mathf::lerpUnclamped(lengthA, lengthB, t);
}

// The vector form of mathf::smoothDamp; the caller keeps velocity between calls and passes it back
// in.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
    if (!(dt > 0.0f)) return current;
    smoothTime = std::fmax(1e-4f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limits the length of the gap rather than each component, so a capped move still heads
    // straight for the target.
    const Vec3 change = clampMagnitude(current - target, maxSpeed * smoothTime);
    const Vec3 limitedTarget = current - change;
    // Must be computed before velocity is overwritten, because both the new velocity and the
    // output use this value.
    const Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    Vec3 output = limitedTarget + (change + temp) * decay;
    // Never pass the real target: if the step crosses it, stop on it.
    if (dot(target - current, output - target) > 0.0f) {
        // The test is positive once the output lies beyond the plane through the target that faces
        // the start; sideways drift alone does not trigger it.
        output = target;
        velocity = Vec3::zero();
    }
    return output;
}

bool isFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool isFinite(Vec4 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace eng
