#pragma once
// Scalar helpers for gameplay code: clamping, interpolation, angle wrapping and smoothing.
// Angles are in degrees everywhere.
#include <limits>

namespace eng::mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Lengths below this count as zero: normalising such a vector gives zero.
inline constexpr float kEpsilon = 1e-5f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr float clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
// The smoothing step used all over gameplay: a + (b - a) * clamp(t, 0, 1), usually with t = rate * dt.
constexpr float approach(float a, float b, float t) { return lerp(a, b, t); }
// Where `value` sits between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float inverseLerp(float a, float b, float value) {
    return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}
// Hermite ease: a + (b - a) * (3u^2 - 2u^3) with u = clamp01(t).
constexpr float smoothStep(float a, float b, float t) {
    const float u = clamp01(t);
    return a + (b - a) * (u * u * (3.0f - 2.0f * u));
}
// 1 for zero and positive values, -1 for negative ones.
constexpr float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
// Steps from current toward target by at most maxDelta, landing exactly on target.
constexpr float moveTowards(float current, float target, float maxDelta) {
    const float diff = target - current;
    if ((diff < 0.0f ? -diff : diff) <= maxDelta) return target;
    return current + sign(diff) * maxDelta;
}

// t wrapped into [0, length); 0 when length is not positive.
float repeat(float t, float length);
// t bouncing between 0 and length.
float pingPong(float t, float length);
// Shortest signed turn from current to target, in (-180, 180].
float deltaAngle(float current, float target);
// Angle blend along the shorter arc, t clamped to [0, 1].
float lerpAngle(float a, float b, float t);
// approach() for angles: the shortest way round 360.
inline float approachAngle(float a, float b, float t) { return lerpAngle(a, b, t); }
float moveTowardsAngle(float current, float target, float maxDelta);

// Critically damped spring toward target. `velocity` is the caller's state; smoothTime is
// floored at 1e-4 s; the result never overshoots the target. A non-positive dt changes nothing.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kInfinity);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed = kInfinity);

// Equal within a relative 1e-6, or within kEpsilon for values near zero.
bool approximately(float a, float b);
bool isFinite(float value);

// Rounding to int: halves go to the even neighbour; NaN gives 0 and huge values saturate.
int roundToInt(float value);
int floorToInt(float value);
int ceilToInt(float value);

float sinDeg(float degrees);
float cosDeg(float degrees);
float tanDeg(float degrees);

}  // namespace eng::mathf
