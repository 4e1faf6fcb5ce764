#pragma once
// Gamepad sticks, triggers and buttons as the input settings and scripts name them ("LeftX", "A",
// "RightTrigger"), after SDL's game-controller layout (an Xbox-style pad: A at the bottom of the face
// buttons). Stick values run -1..1 with +Y up; triggers 0..1.
#include <optional>
#include <string_view>

namespace eng {

// The list parameters are not named X: the lists hold an X.
#define METRO_GAMEPAD_AXES(AXIS) AXIS(LeftX) AXIS(LeftY) AXIS(RightX) AXIS(RightY) AXIS(LeftTrigger) AXIS(RightTrigger)

// The triggers are buttons too, held while pulled past half way.
#define METRO_GAMEPAD_BUTTONS(BUTTON)                                                                          \
    BUTTON(A) BUTTON(B) BUTTON(X) BUTTON(Y) BUTTON(Back) BUTTON(Guide) BUTTON(Start) BUTTON(LeftStick)         \
    BUTTON(RightStick) BUTTON(LeftShoulder) BUTTON(RightShoulder) BUTTON(DPadUp) BUTTON(DPadDown)              \
    BUTTON(DPadLeft) BUTTON(DPadRight) BUTTON(LeftTrigger) BUTTON(RightTrigger)

enum class GamepadAxis {
#define METRO_GAMEPAD_ENUM(name) name,
    METRO_GAMEPAD_AXES(METRO_GAMEPAD_ENUM)
#undef METRO_GAMEPAD_ENUM
};
enum class GamepadButton {
#define METRO_GAMEPAD_ENUM(name) name,
    METRO_GAMEPAD_BUTTONS(METRO_GAMEPAD_ENUM)
#undef METRO_GAMEPAD_ENUM
};

constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::RightTrigger) + 1;
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::RightTrigger) + 1;
// How far a trigger must be pulled to hold its button.
constexpr float kTriggerPressPoint = 0.5f;

// Exact, case-sensitive names; nothing for an unknown one.
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name);
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);
std::string_view gamepadAxisName(GamepadAxis axis);
std::string_view gamepadButtonName(GamepadButton button);

// A stick value with its dead zone cut out: 0 inside `dead`, then rescaled so the axis still reaches ±1.
float applyDeadZone(float value, float dead);

}  // namespace eng
