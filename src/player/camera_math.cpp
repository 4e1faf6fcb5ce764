/*
 * Stateless helpers for the look, follow, slow-motion and orbit steps, with zero or negative
 * divisors answered before any division.
 */
#include "player/camera_math.h"

#include <algorithm>
#include <cmath>

namespace game {

float lookDeltaScale(bool touch, int screenHeight) {
    if (!touch) return kLookReferenceFrame;
    const float height = screenHeight > 0 ? static_cast<float>(screenHeight) : kLookReferenceScreenHeight;
    return kTouchLookShare * kLookReferenceFrame * kLookReferenceScreenHeight / height;
}

float followBlend(float rate, float physicsStep, float dt) {
    if (dt <= 0 || physicsStep <= 0) return 0;
    const float perStep = std::clamp(rate * physicsStep, 0.0f, 1.0f);
    if (perStep >= 1) return 1;
    // With rate 25 and step 0.02, perStep is 0.5: a 0.01 s frame closes about 0.29 of the gap, two
    // close 0.5.
    return 1 - std::pow(1 - perStep, dt / physicsStep);
}

float recoveredTimeScale(float scale, float realDt, float length) {
    if (scale <= 0 || scale >= 1) return scale;
    if (length <= 0) return 1;
    return std::clamp(scale + realDt / length, 0.0f, 1.0f);
}

std::optional<eng::Vec3> pulledOntoOrbit(eng::Vec3 pivot, eng::Vec3 camera, float radius, eng::Vec3 fallback) {
    const eng::Vec3 out = camera - pivot;
    const float reach = eng::length(out);
    // Must come first: NaN fails the next comparison and would be scaled into the returned
    // position.
    if (!std::isfinite(reach)) return fallback;
    if (reach <= radius + kOrbitSlack) return std::nullopt;
    return pivot + out * (radius / reach);
}

}  // namespace game
