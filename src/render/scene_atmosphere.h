#pragma once
// SceneAtmosphere: the scene's ambient light and distance fog, applied to the renderer when the object is
// created. The values stay in force until another atmosphere is created.
#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace game {

class SceneAtmosphere : public eng::Component {
public:
    eng::Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    bool fog = false;
    eng::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0;
    float fogEnd = 300;

    void awake() override;
};

}  // namespace game
