#pragma once
// Easing curves: how a tween's progress (0..1 of its duration) maps to how far along it is. In eases
// start slow, out eases end slow, in-out eases do both. Back and elastic overshoot past 0 and 1.
namespace eng {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased value of t (clamped to 0..1); exactly 0 at t = 0 and 1 at t = 1 for every kind.
float evaluateEase(Ease ease, float t);

}  // namespace eng
