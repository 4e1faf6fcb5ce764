#pragma once
// The progress entries. Each member's name is also its preference key, so "coins" is lower-case and the
// lives entry is "Lifes".
#include <string_view>

namespace game {

enum class GameEnums : int {
    CompletedLevel = 0,
    SelectedLevel = 1,
    UnlockBullet = 2,
    SelectedBullet = 3,
    UnlockGun = 4,
    SelectedGun = 5,
    Sound = 6,
    SelectedMode = 7,
    Lifes = 8,
    coins = 9,
};

// The member's declared name, exactly: the key under which its integer is stored.
std::string_view gameEnumKey(GameEnums member);

}  // namespace game
