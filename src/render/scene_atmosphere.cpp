/*
 * Copies the component's light and fog fields into the shared render settings in awake; later
 * changes to the fields are not carried over.
 */
#include "render/scene_atmosphere.h"

#include "platform/render/light.h"

namespace game {

void SceneAtmosphere::awake() {
    eng::RenderSettings& settings = eng::renderSettings();
    settings.ambientLight = ambientLight;
    settings.fog = fog;
    settings.fogColor = fogColor;
    settings.fogStart = fogStart;
    settings.fogEnd = fogEnd;
}

}  // namespace game
