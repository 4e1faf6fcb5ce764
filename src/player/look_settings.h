#pragma once
// The player's look preferences, kept in the preference store: "LookSensitivity" (float, 1 = the
// game's normal speed) and "InvertLook" (int, non-zero turns moving up into looking down).
#include <string_view>

namespace game {

inline constexpr std::string_view kLookSensitivityKey = "LookSensitivity";
inline constexpr std::string_view kInvertLookKey = "InvertLook";
inline constexpr float kDefaultLookSensitivity = 1;

struct LookSettings {
    float sensitivity = kDefaultLookSensitivity;
    bool invertY = false;
};

// A stored sensitivity that is not a positive number logs one warning and reads as the default.
LookSettings readLookSettings();

}  // namespace game
