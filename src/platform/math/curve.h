#pragma once
// AnimationCurve: an authored function of one float, made of keys joined by cubic Hermite segments
// (easing curves of the camera effects, tweens and tuning tables). Outside its keys the curve holds the
// first or last key's value; a curve with no keys evaluates to 0.
#include <vector>

namespace eng {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
    constexpr bool operator==(const Keyframe&) const = default;
};

struct AnimationCurve {
    std::vector<Keyframe> keys;  // kept sorted by time; keys of equal time keep their insertion order

    // Inserts a key in time order.
    void addKey(const Keyframe& key);
    // Sorts keys set directly into time order.
    void sortKeys();
    float evaluate(float time) const;

    // `value` everywhere (two flat keys at timeStart and timeEnd).
    static AnimationCurve constant(float timeStart, float timeEnd, float value);
    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd), flat outside.
    static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    bool operator==(const AnimationCurve&) const = default;
};

}  // namespace eng
