#pragma once
// The camera rig's arithmetic, kept free of the scene so it can be checked on its own.
#include <optional>

#include "platform/math/vec.h"

namespace game {

// Look deltas from the mouse and the touch fields are amounts per frame, not rates: the rig turns them
// into degrees with this factor in place of the frame time, so the look speed does not change with the
// frame rate. Touch deltas (screen pixels) are measured against a 1080-pixel screen height, so a swipe
// across the same share of the screen turns the view as far on every phone. A finger moves far more pixels
// than a mouse for the same intent, so touch deltas count a tenth: at the default rotation speed a swipe
// the screen's full height turns the view half way round.
inline constexpr float kLookReferenceFrame = 1.0f / 60;
inline constexpr float kLookReferenceScreenHeight = 1080;
inline constexpr float kTouchLookShare = 0.1f;
float lookDeltaScale(bool touch, int screenHeight);

// The share of the gap the pivot closes in a frame of `dt` seconds (scaled) when the rule is
// approach(pivot, target, rate x physics step) once per physics step: the same decay per second of game
// time, spread over frames instead of steps, so the pivot moves on every rendered frame.
float followBlend(float rate, float physicsStep, float dt);

// Slow motion wearing off: the time scale climbs by `realDt / length` toward 1, only while slowed down
// (0 < scale < 1; a paused game, scale 0, stays paused). A length of 0 or less recovers at once.
float recoveredTimeScale(float scale, float realDt, float length);

// The farthest a gun in the character's hands sits from the pivot over its shoulders.
inline constexpr float kHeldWeaponReach = 1.5f;
// Slack on the orbit, so rounding never counts as leaving it.
inline constexpr float kOrbitSlack = 0.01f;

// The camera kept on its orbit: no framing puts it farther than `radius` from the pivot. A camera placed
// farther (after a bone or a gun posed far out of reach) is pulled back along its direction onto the orbit,
// one placed nowhere (not a number) goes to `fallback`. Empty when the camera is where it may be.
std::optional<eng::Vec3> pulledOntoOrbit(eng::Vec3 pivot, eng::Vec3 camera, float radius, eng::Vec3 fallback);

}  // namespace game
