#pragma once
// MenuSceneLoader: makes sure a scene has its menu UI. When created with no menu object yet, it spawns a
// copy of the `menuUI` template and keeps it.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

class MenuSceneLoader : public eng::Component {
public:
    eng::Ref<eng::GameObject> menuUI;  // template of the menu
    eng::Ref<eng::GameObject> m_Go;    // the menu in the scene, once there is one

    void awake() override;
};

}  // namespace game
