/*
 * Turns gamepad axis and button names into enum values and back, and cuts the dead zone out of a
 * stick reading. The name tables are expanded from the same macro lists as the enums, so an
 * entry's position in its table is its enum value.
 */
#include "platform/input/gamepad.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {
namespace {

constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames = {
#define METRO_GAMEPAD_NAME(name) #name,
    METRO_GAMEPAD_AXES(METRO_GAMEPAD_NAME)
};
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames = {
    METRO_GAMEPAD_BUTTONS(METRO_GAMEPAD_NAME)
#undef METRO_GAMEPAD_NAME
};

template <class E, size_t N>
std::optional<E> fromName(const std::array<std::string_view, N>& names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return std::nullopt;
    return static_cast<E>(it - names.begin());
}

}  // namespace

std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name) {
    return fromName<GamepadAxis>(kAxisNames, name);
}
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) {
    return fromName<GamepadButton>(kButtonNames, name);
}
std::string_view gamepadAxisName(GamepadAxis axis) { return kAxisNames[static_cast<size_t>(axis)]; }
std::string_view gamepadButtonName(GamepadButton button) { return kButtonNames[static_cast<size_t>(button)]; }

// With a dead zone of 0.2, a reading of -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, signed back to -0.5.
float applyDeadZone(float value, float dead) {
    const float magnitude = std::min(std::abs(value), 1.0f);
    // The comparison is negated so that a NaN reading also gives 0.
    if (!(magnitude > dead) || dead >= 1.0f) return 0.0f;
    return std::copysign((magnitude - dead) / (1.0f - dead), value);
}

}  // namespace eng
