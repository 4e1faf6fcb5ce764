#pragma once
// PauseMenu: a pause toggle. Turning it on remembers the time scale and the listener volume and sets
// both to 0; turning it off puts the remembered values back.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/widgets.h"

namespace game {

class PauseMenu : public eng::Component {
public:
    eng::Ref<eng::Toggle> m_MenuToggle;  // the toggle on its own object
    float m_TimeScaleRef = 1.0f;
    float m_VolumeRef = 1.0f;
    bool m_Paused = false;

    void awake() override;

    void MenuOn();
    void MenuOff();
    // The toggle's callback: on and not paused pauses; off and paused resumes.
    void OnMenuStatusChange();
};

}  // namespace game
