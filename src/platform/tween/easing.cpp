#include "platform/tween/easing.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace eng {

namespace {

using mathf::kPi;

// The curves are written as their "in" form; out and in-out are mirrored from it.
enum class Family { Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Back, Elastic, Bounce };
enum class Shape { In, Out, InOut };

constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;

float outBounce(float t) {
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return k * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return k * t * t + 0.9375f; }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float easeIn(Family family, float t) {
    switch (family) {
        case Family::Quad: return t * t;
        case Family::Cubic: return t * t * t;
        case Family::Quart: return t * t * t * t;
        case Family::Quint: return t * t * t * t * t;
        case Family::Sine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Family::Expo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case Family::Circ: return 1.0f - std::sqrt(1.0f - t * t);
        case Family::Back: return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
        case Family::Elastic:
            if (t <= 0.0f || t >= 1.0f) return t;
            return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticPeriod);
        case Family::Bounce: return 1.0f - outBounce(1.0f - t);
    }
    return t;
}

float shaped(Family family, Shape shape, float t) {
    switch (shape) {
        case Shape::In: return easeIn(family, t);
        case Shape::Out: return 1.0f - easeIn(family, 1.0f - t);
        case Shape::InOut:
            return t < 0.5f ? easeIn(family, 2.0f * t) / 2.0f : 1.0f - easeIn(family, 2.0f - 2.0f * t) / 2.0f;
    }
    return t;
}

}  // namespace

float evaluateEase(Ease ease, float t) {
    t = mathf::clamp01(t);
    if (ease == Ease::Linear) return t;
    // Past Linear the kinds come in families of three: in, out, in-out.
    const int index = static_cast<int>(ease) - 1;
    if (index < 0 || index >= kEaseCount - 1) return t;
    const float value = shaped(static_cast<Family>(index / 3), static_cast<Shape>(index % 3), t);
    // Rounding must not leave a finished tween a hair short of (or past) its target.
    if (t >= 1.0f) return 1.0f;
    if (t <= 0.0f) return 0.0f;
    return value;
}

}  // namespace eng
