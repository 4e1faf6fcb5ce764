#pragma once
// The HUD's rules as plain functions of the state they show: the ammunition text and its colour, the
// interaction prompt, the crosshair's size and visibility, the health bar's fill and the frame-rate
// text. The HUD components apply them to their UI elements each frame.
#include <string>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/vec.h"

namespace game {

inline constexpr const char* kPickupWeaponPrompt = "Press [F] to pick up weapon";
inline constexpr const char* kDriveVehiclePrompt = "Press [F] to drive the vehicle";
inline constexpr const char* kNoAmmoText = "No ammo";

struct HudText {
    std::string text;
    eng::Color color = eng::Color::white();
};

// "magazine/reserve" in white while either is at least 1; "No ammo" in red when both are spent.
HudText ammunitionText(int magazine, int reserve);
// The vehicle prompt wins when both are pending; nothing pending gives "".
std::string interactionPrompt(bool toPickupWeapon, bool toEnterVehicle);

// The crosshair's frame: its uniform scale eases back toward the start size at rate 5 per second; an armed
// player's weapon spread then grows it for the next frame. The growth is scaled by dt x 60, so a steady
// spread settles at the same size whatever the frame rate.
float crosshairSizeAfterDecay(float currentSize, float startSize, float dt);
float crosshairGrowth(float weaponSpread, float sensibility, float dt);

enum class CrosshairVisibility { Shown, Hidden, Unchanged };
CrosshairVisibility crosshairVisibility(bool hiddenWhenDriving, bool hiddenAllUiWhenDie, bool aiming, bool driving);

// The health bar assumes 100 hit points; it moves toward health / 100 at rate 10 per second.
inline constexpr float kFullHealth = 100;
float healthBarFill(float currentFill, float health, float dt);

// 1 / frame time truncated; a zero (or negative, or non-finite) frame time shows 0.
int frameRate(float unscaledFrameTime);
// "60FPS", red at 0 blending to green at 60 and above.
HudText frameRateText(int framesPerSecond);

// Low-health vignette: clear at `lowHealth` and above, rising to `maxAlpha` at 0 health.
float lowHealthVignetteAlpha(float health, float lowHealth, float maxAlpha);

// Where an on-screen marker for a world point goes, in screen pixels: the point itself when it is in
// front of the camera and inside `area`; otherwise on the border of `area`, on the side the point lies
// (a point behind the camera shows on the opposite side, as turning toward it would bring it there).
// `screenPoint` is the camera's projection: x, y in pixels and z the distance in front of the camera.
eng::Vec2 edgeMarkerPosition(eng::Vec3 screenPoint, const eng::Rect& area);

}  // namespace game
