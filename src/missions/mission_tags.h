#pragma once
// Tags the mission triggers test on the entering body's object.
namespace game {

inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kCarTag = "Car";

}  // namespace game
