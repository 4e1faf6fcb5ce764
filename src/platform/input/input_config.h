#pragma once
// The input configuration: named axes and named virtual buttons over keys and the mouse, read from
// the asset "settings/input.json" (format in docs/headless.md, "Input settings").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/gamepad.h"
#include "platform/input/key_code.h"

namespace eng {

enum class AxisSource { Keys, MouseX, MouseY, MouseWheel };

// A key axis moves toward +1 while a positive key is held and toward -1 while a negative one is, at
// `sensitivity` units per second, and falls back to 0 at `gravity` units per second when neither is
// held. `snap` jumps to 0 first when the opposite direction is pressed. Values inside the dead zone
// read as 0. A mouse axis is the frame's mouse movement (pixels, or wheel steps) times `sensitivity`.
// A gamepad stick or trigger outside its own dead zone (`gamepadDead`, rescaled so it still reaches 1)
// drives the axis directly, whatever the source, unless a key of the axis is held: times
// `gamepadSensitivity` on a key axis, and at `gamepadSensitivity` units per second (of unscaled time) on
// a mouse axis, whose value is a per-frame amount, so looking with a stick keeps its speed at any frame rate.
struct AxisDef {
    std::string name;
    AxisSource source = AxisSource::Keys;
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    float gravity = 3.0f;
    float sensitivity = 3.0f;
    float dead = 0.001f;
    bool snap = false;
    bool invert = false;
    std::optional<GamepadAxis> gamepadAxis;
    float gamepadDead = 0.2f;
    float gamepadSensitivity = 1.0f;
};

// Held while any of its keys or gamepad buttons is held.
struct ButtonDef {
    std::string name;
    std::vector<KeyCode> keys;
    std::vector<GamepadButton> gamepadButtons;
};

struct InputConfig {
    std::vector<AxisDef> axes;
    std::vector<ButtonDef> buttons;
};

inline constexpr std::string_view kInputSettingsAsset = "settings/input.json";

// Bad entries and unknown key names log one line each and are skipped; text that is not JSON logs one
// line and gives an empty configuration.
InputConfig parseInputConfig(std::string_view jsonText, std::string_view sourceName);
InputConfig loadInputConfig(std::string_view assetPath = kInputSettingsAsset);

}  // namespace eng
