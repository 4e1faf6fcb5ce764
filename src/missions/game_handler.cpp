/*
 * Keeps a single instance alive across scene loads and moves the stored level number on by one per
 * save.
 */
#include "missions/game_handler.h"

#include <string>

#include "flow/game_enums.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace game {

void GameHandler::awake() {
    if (GameHandler* kept = Instance.get(); kept && kept != this) {
        gameObject().world()->destroy(gameObject());
        // Leaving here keeps the duplicate from taking over Instance or being kept across loads.
        return;
    }
    Instance = this;
    gameObject().world()->keepAcrossLoads(gameObject());
}

void GameHandler::start() {
    eng::log::info("level Value= " + std::to_string(eng::prefs().getInt(gameEnumKey(GameEnums::SelectedLevel))));
}

void GameHandler::SaveLevel() {
    const std::string_view key = gameEnumKey(GameEnums::SelectedLevel);
    // With level_Index at 2, 3 is stored and read back, so a second call stores 4.
    eng::prefs().setInt(key, level_Index + 1);
    level_Index = eng::prefs().getInt(key);
}

}  // namespace game
