#pragma once
// Hides a pooled effect a while after it is shown, detached from whatever it stuck to, and leaves it
// at rest when it is hidden, ready to be taken from its pool again.
#include "platform/scene/component.h"

namespace game {

class ObjectDeactivator : public eng::Component {
public:
    float m_time = 2.0f;  // seconds shown

    void onEnable() override;
    void onDisable() override;
    void Deactivate();
};

}  // namespace game
