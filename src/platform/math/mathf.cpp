/*
 * Implements the scalar helpers that need more than a one-line constexpr: wrapping, angle steps,
 * spring smoothing, tolerant comparison and float-to-int rounding. The angle functions all reduce
 * to deltaAngle, which rests on repeat, and then hand a plain scalar problem to the linear
 * versions. Their results are therefore not wrapped back into a fixed range.
 */
#include "platform/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace eng::mathf {
namespace {

// float -> int without undefined behaviour: NaN gives 0, out-of-range values saturate.
int saturatingInt(float value) {
    // NaN fails both range checks below and would reach the cast, so it has to be caught first.
    if (std::isnan(value)) return 0;
    // 2^31 is exact as a float while the largest int is not, hence the >= test against it.
    constexpr float kTwoPow31 = 2147483648.0f;
    if (value >= kTwoPow31) return std::numeric_limits<int>::max();
    if (value <= -kTwoPow31) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // floor rather than truncation makes negative input wrap upward: repeat(-30, 360) is -30 + 360
    // = 330.
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land exactly on `length` (e.g. for tiny negative t); that is the start again.
    return (wrapped >= length || wrapped < 0.0f) ? 0.0f : wrapped;
}

float pingPong(float t, float length) {
    const float wrapped = repeat(t, length * 2.0f);
    // A triangle wave of period 2 * length: with length 3, t = 4 gives 3 - |4 - 3| = 2.
    return length - std::fabs(wrapped - length);
}

float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result may leave [0, 360): halfway from 350 to 10 is 360.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = deltaAngle(current, target);
    // Returns the caller's own target value, not an equivalent a full turn away.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    if (!(dt > 0.0f)) return current;
    smoothTime = std::max(1e-4f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Pade-style approximation of exp(-x), accurate enough for frame-sized steps.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Capping the distance chased caps the speed: smoothTime 0.5 and maxSpeed 10 allow a gap of 5.
    const float maxChange = maxSpeed * smoothTime;
    const float change = clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;
    // Never pass the real target: if we would, stop on it.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, dt, maxSpeed);
}

bool approximately(float a, float b) {
    // The relative term takes over above magnitude 10; at 1000 the tolerance is 1e-3.
    return std::fabs(b - a) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon);
}

bool isFinite(float value) { return std::isfinite(value); }

int roundToInt(float value) { return saturatingInt(std::nearbyint(value)); }
int floorToInt(float value) { return saturatingInt(std::floor(value)); }
int ceilToInt(float value) { return saturatingInt(std::ceil(value)); }

float sinDeg(float degrees) { return std::sin(degrees * kDeg2Rad); }
float cosDeg(float degrees) { return std::cos(degrees * kDeg2Rad); }
float tanDeg(float degrees) { return std::tan(degrees * kDeg2Rad); }

}  // namespace eng::mathf
