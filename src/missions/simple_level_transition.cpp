/*
 * Loads DesiredLevelName as soon as a body tagged "Player" enters the trigger; other bodies are
 * ignored, and without a current scene manager the attempt is only logged.
 */
#include "missions/simple_level_transition.h"

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_manager.h"

namespace game {

void SimpleLevelTransition::onTriggerEnter(eng::Collider& other) {
    if (!other.compareTag("Player")) return;
    if (eng::SceneManager* scenes = eng::SceneManager::current())
        scenes->loadScene(DesiredLevelName);
    else
        eng::log::error("SimpleLevelTransition: no scene manager to open \"" + DesiredLevelName + "\"");
}

}  // namespace game
