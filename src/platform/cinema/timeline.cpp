/*
 * Prepares a timeline for its director, which walks the calls with a single forward index and
 * therefore needs them in time order.
 */
#include "platform/cinema/timeline.h"

#include <algorithm>

namespace eng {

namespace {

// Takes the last key as the latest, so keys must be in time order.
float lastKey(const AnimationCurve& curve) { return curve.keys.empty() ? 0.0f : curve.keys.back().time; }

float lastKey(const TransformCurves& t) {
    return std::max({lastKey(t.positionX), lastKey(t.positionY), lastKey(t.positionZ), lastKey(t.rotationX),
                     lastKey(t.rotationY), lastKey(t.rotationZ), lastKey(t.rotationW), lastKey(t.scaleX),
                     lastKey(t.scaleY), lastKey(t.scaleZ)});
}

}  // namespace

void Timeline::prepare() {
    // Stable, so calls with equal times fire in the order they were listed.
    std::stable_sort(calls.begin(), calls.end(),
                     [](const TimelineCall& a, const TimelineCall& b) { return a.event.time < b.event.time; });
    // A given length wins even when keys lie beyond it.
    if (length > 0) return;
    for (const TransformCurves& t : transforms) length = std::max(length, lastKey(t));
    for (const TimelineActivation& a : activations) length = std::max(length, a.end);
    for (const TimelineCall& c : calls) length = std::max(length, c.event.time);
}

}  // namespace eng
