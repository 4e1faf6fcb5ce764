/*
 * Serves two menu buttons: one leaves for another scene, the other hands an address to the
 * platform to open. The pause menu found at creation supplies the time scale and listener volume,
 * which are put back before the load is requested. Without a pause menu only that step is skipped;
 * without a scene manager an error is logged and no scene is opened.
 */
#include "flow/scene_and_url_loader.h"

#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"

namespace game {

void SceneAndURLLoader::awake() {
    m_PauseMenu = gameObject().getComponentInChildren<PauseMenu>(true);
    if (!m_PauseMenu) eng::log::warning("SceneAndURLLoader on \"" + gameObject().name() + "\": no PauseMenu below it");
}

void SceneAndURLLoader::SceneLoad(std::string_view sceneName) {
    if (PauseMenu* pause = m_PauseMenu.get()) {
        eng::Time::setTimeScale(pause->m_TimeScaleRef);
        eng::AudioSystem::setListenerVolume(pause->m_VolumeRef);
        pause->m_Paused = false;
    }
    if (eng::SceneManager* scenes = eng::SceneManager::current())
        scenes->loadScene(sceneName);
    else
        eng::log::error("SceneAndURLLoader: no scene manager; \"" + std::string(sceneName) + "\" not opened");
}

void SceneAndURLLoader::LoadURL(std::string_view url) { eng::openURL(url); }

}  // namespace game
