/*
 * Points the virtual camera on the same object at the target when called; without such a camera it
 * logs a warning and changes nothing.
 */
#include "missions/cut_scene_script.h"

#include <string>

#include "platform/cinema/virtual_camera.h"
#include "platform/core/log.h"

namespace game {

void CutSceneScript::OnTimeLine() {
    if (eng::VirtualCamera* camera = getComponent<eng::VirtualCamera>())
        camera->lookAt = lookAtTarget;
    else
        eng::log::warning("CutSceneScript on \"" + std::string(name()) + "\": no virtual camera to turn");
}

}  // namespace game
