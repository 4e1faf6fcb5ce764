/*
 * Turns a progress entry into the text key for its stored integer, using literals that stay valid
 * for the whole run.
 */
#include "flow/game_enums.h"

namespace game {

std::string_view gameEnumKey(GameEnums member) {
    switch (member) {
        case GameEnums::CompletedLevel: return "CompletedLevel";
        case GameEnums::SelectedLevel: return "SelectedLevel";
        case GameEnums::UnlockBullet: return "UnlockBullet";
        case GameEnums::SelectedBullet: return "SelectedBullet";
        case GameEnums::UnlockGun: return "UnlockGun";
        case GameEnums::SelectedGun: return "SelectedGun";
        case GameEnums::Sound: return "Sound";
        case GameEnums::SelectedMode: return "SelectedMode";
        case GameEnums::Lifes: return "Lifes";
        case GameEnums::coins: return "coins";
    }
    // Reached only by a value outside the enumerators, such as 10 cast to GameEnums.
    return "";
}

}  // namespace game
