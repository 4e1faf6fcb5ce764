#pragma once
// TriggerEvent: starts a scripted fight. When the player walks in it shows its instruction and, 2 s
// later, brings in the helicopter and the first enemy.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace game {

class TriggerEvent : public eng::Component {
public:
    eng::Ref<eng::GameObject> helicopter;
    eng::Ref<eng::GameObject> firstEnemy;
    std::string instruction;
    bool isTrigger = false;  // set once the event has started

    static constexpr float kWaitBeforeEvent = 2;

    void onTriggerEnter(eng::Collider& other) override;

private:
    eng::Sequence startEvent();
};

}  // namespace game
