/*
 * Spawns the menu when awake() finds none. m_Go is both result and guard: once it is set, a
 * further awake() on this component spawns nothing.
 */
#include "flow/menu_scene_loader.h"

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace game {

void MenuSceneLoader::awake() {
    if (m_Go) return;
    const eng::GameObject* prototype = menuUI.get();
    eng::World* world = eng::World::current();
    if (!prototype || !world) {
        eng::log::warning("MenuSceneLoader on \"" + gameObject().name() + "\": no menuUI template; no menu spawned");
        return;
    }
    m_Go = &world->instantiate(*prototype);
}

}  // namespace game
