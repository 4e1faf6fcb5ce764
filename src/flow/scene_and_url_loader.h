#pragma once
// SceneAndURLLoader: button targets of a pause menu's panel. Leaving for another scene first undoes the
// pause (time scale and listener volume back to what the pause menu remembered), so the next scene never
// starts frozen or silent.
#include <string_view>

#include "flow/pause_menu.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

class SceneAndURLLoader : public eng::Component {
public:
    eng::Ref<PauseMenu> m_PauseMenu;  // found among the children when created

    void awake() override;

    void SceneLoad(std::string_view sceneName);
    void LoadURL(std::string_view url);
};

}  // namespace game
