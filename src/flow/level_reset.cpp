/*
 * Loads the active scene again on a click, or logs a warning when there is no scene manager or the
 * active name is empty.
 */
#include "flow/level_reset.h"

#include <string>

#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"

namespace game {

void LevelReset::onPointerClick(const eng::PointerEventData&) {
    eng::SceneManager* scenes = eng::SceneManager::current();
    if (!scenes || scenes->activeSceneName().empty()) {
        eng::log::warning("LevelReset: no scene to reopen");
        return;
    }
    scenes->loadScene(std::string(scenes->activeSceneName()));
}

}  // namespace game
