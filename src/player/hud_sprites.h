#pragma once
// The HUD's pictures, drawn in code into the UI texture store so the game ships no image files for them:
// "Crosshair" (four ticks and a dot), "ScopeOverlay" (black with a round see-through lens and a thin
// reticle), "HitMarker" (four diagonal ticks), "Vignette" (clear centre darkening to the edges) and
// "Arrow" (a solid triangle pointing down, for a marker over a point), and for the on-screen controls
// "TouchRing" (the joystick's base: a rim around a faint disc) and "TouchDisc" (a knob or a button). All are
// white with alpha, tinted by the image colour.
namespace game {

inline constexpr const char* kCrosshairSprite = "Crosshair";
inline constexpr const char* kScopeOverlaySprite = "ScopeOverlay";
inline constexpr const char* kHitMarkerSprite = "HitMarker";
inline constexpr const char* kVignetteSprite = "Vignette";
inline constexpr const char* kArrowSprite = "Arrow";
inline constexpr const char* kTouchRingSprite = "TouchRing";
inline constexpr const char* kTouchDiscSprite = "TouchDisc";

// Adds the sprites once per process; later calls do nothing.
void addHudSprites();

}  // namespace game
