/*
 * Computes HUD texts, colours, sizes and positions from plain values, keeping no state between
 * calls. Functions that ease take the current value and return the next, so the caller has to
 * store the result and pass it back on the next frame.
 */
#include "player/hud_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/mathf.h"

namespace game {

HudText ammunitionText(int magazine, int reserve) {
    // An empty magazine with rounds in reserve still shows the numbers, as in "0/30".
    if (reserve >= 1 || magazine >= 1) return {std::to_string(magazine) + "/" + std::to_string(reserve), eng::Color::white()};
    return {kNoAmmoText, eng::Color::red()};
}

std::string interactionPrompt(bool toPickupWeapon, bool toEnterVehicle) {
    if (toEnterVehicle) return kDriveVehiclePrompt;
    if (toPickupWeapon) return kPickupWeaponPrompt;
    return {};
}

float crosshairSizeAfterDecay(float currentSize, float startSize, float dt) {
    return eng::mathf::approach(currentSize, startSize, 5 * dt);
}

// At 60 frames per second dt * 60 is 1, so spread 2 with sensibility 0.15 adds 0.9 per frame; at
// 30 frames it adds 1.8.
float crosshairGrowth(float weaponSpread, float sensibility, float dt) { return weaponSpread * 3 * sensibility * dt * 60; }

CrosshairVisibility crosshairVisibility(bool hiddenWhenDriving, bool hiddenAllUiWhenDie, bool aiming, bool driving) {
    // Aiming skips the driving rule. With hiddenAllUiWhenDie off the answer is then Unchanged, and
    // the crosshair stays as it was.
    if (hiddenWhenDriving && !aiming) return driving ? CrosshairVisibility::Hidden : CrosshairVisibility::Shown;
    return hiddenAllUiWhenDie ? CrosshairVisibility::Hidden : CrosshairVisibility::Unchanged;
}

float healthBarFill(float currentFill, float health, float dt) {
    return eng::mathf::approach(currentFill, health / kFullHealth, 10 * dt);
}

int frameRate(float unscaledFrameTime) {
    // Written as a negated comparison so that NaN is caught as well.
    if (!(unscaledFrameTime > 0) || !std::isfinite(unscaledFrameTime)) return 0;
    const double fps = 1.0 / unscaledFrameTime;
    // A tiny frame time can give a rate beyond int, where the cast would be undefined, so it is
    // capped first. A frame of 0.0167 s gives 59, not 60.
    return fps >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(fps);
}

HudText frameRateText(int framesPerSecond) {
    // Only the colour is clamped: 30 gives an even mix of red and green, and 144 is full green but
    // still reads "144FPS".
    const float f = eng::mathf::clamp01(static_cast<float>(framesPerSecond) / 60.0f);
    return {std::to_string(framesPerSecond) + "FPS", {1 - f, f, 0, 1}};
}

float lowHealthVignetteAlpha(float health, float lowHealth, float maxAlpha) {
    if (!(lowHealth > 0)) return 0;
    // With lowHealth 35 and maxAlpha 0.75, a health of 17.5 gives 0.375.
    return maxAlpha * eng::mathf::clamp01((lowHealth - health) / lowHealth);
}

eng::Vec2 edgeMarkerPosition(eng::Vec3 screenPoint, const eng::Rect& area) {
    const eng::Vec2 p{screenPoint.x, screenPoint.y};
    if (screenPoint.z > 0 && area.contains(p)) return p;
    const eng::Vec2 centre = area.center();
    eng::Vec2 d = p - centre;
    // Projection mirrors a point behind the camera, so the direction is turned round before it is
    // followed to the border.
    if (screenPoint.z <= 0) d = eng::Vec2{-d.x, -d.y};
    if (d.x == 0 && d.y == 0) d = {0, -1};  // straight behind: bottom edge
    const float halfW = area.width * 0.5f, halfH = area.height * 0.5f;
    // Each ratio is how far d must be stretched to reach a side, and the smaller one meets the
    // border first. In a 1920 by 1080 area, a point 1920 right of the centre gives sx 0.5 and sy
    // infinite, so the marker sits on the right edge. The zero check above keeps at least one
    // ratio finite.
    const float sx = d.x != 0 ? halfW / std::abs(d.x) : std::numeric_limits<float>::infinity();
    const float sy = d.y != 0 ? halfH / std::abs(d.y) : std::numeric_limits<float>::infinity();
    const float s = std::min(sx, sy);
    return centre + d * s;
}

}  // namespace game
