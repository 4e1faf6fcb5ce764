/*
 * Evaluates keyed curves, holding the end values outside the keys and blending the two surrounding
 * keys inside. The lookup is a binary search, so keys must be in time order: addKey preserves it,
 * and code that fills keys directly must call sortKeys before evaluate.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

void AnimationCurve::addKey(const Keyframe& key) {
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key, earlier), key);
}

void AnimationCurve::sortKeys() { std::stable_sort(keys.begin(), keys.end(), earlier); }

float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0;
    // NaN compares false everywhere; treat it as the start rather than let it through.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Both end checks have passed, so next is neither the first key nor the end, and a.time <=
    // time < b.time keeps span above zero.
    const auto next = std::upper_bound(keys.begin(), keys.end(), Keyframe{time}, earlier);
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    // An infinite tangent makes the segment a step that holds the first value.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, hence the scaling by span. Flat keys with values 0 and
    // 1 give 0.15625 at s = 0.25.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

AnimationCurve AnimationCurve::constant(float timeStart, float timeEnd, float value) {
    return linear(timeStart, value, timeEnd, value);
}

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // Two keys at the same time get slope 0 instead of a division by zero.
    const float slope = span != 0 ? (valueEnd - valueStart) / span : 0;
    AnimationCurve curve;
    curve.addKey({timeStart, valueStart, 0, slope});
    curve.addKey({timeEnd, valueEnd, slope, 0});
    return curve;
}

}  // namespace eng
