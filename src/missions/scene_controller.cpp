/*
 * Checks the quit and reload keys each frame and schedules a reload once the player has died, each
 * behind its own setting. start looks the player up once, and update reads its state through
 * player().
 */
#include "missions/scene_controller.h"

#include "missions/player_life.h"
#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace game {

void SceneController::start() {
    if (PlayerLife* life = gameObject().world()->findObjectOfType<PlayerLife>())
        pl = dynamic_cast<eng::Component*>(life);
    else if (ResetLevelWhenPlayerDie)
        eng::log::warning("SceneController: no player in the scene; no reload after death");
}

const PlayerLife* SceneController::player() const { return dynamic_cast<const PlayerLife*>(pl.get()); }

void SceneController::update() {
    if (ExitGameWhenPressEsc && eng::Input::getKeyDown(eng::KeyCode::Escape)) eng::requestQuit();
    if (ResetLevelWhenPressP && eng::Input::getKeyDown(eng::KeyCode::P)) ResetLevel();
    const PlayerLife* life = player();
    // hasDied can stay true for many frames; the isInvoking test keeps a pending reload from being
    // scheduled again.
    if (ResetLevelWhenPlayerDie && life && life->hasDied() && !isInvoking("ResetLevel"))
        invoke("ResetLevel", SecondsToReset);
}

void SceneController::ResetLevel() {
    eng::SceneManager* scenes = eng::SceneManager::current();
    if (!scenes || scenes->activeSceneName().empty()) {
        eng::log::error("SceneController: no active scene to reload");
        return;
    }
    scenes->loadScene(scenes->activeSceneName());
}

}  // namespace game
