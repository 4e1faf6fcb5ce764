#pragma once
// AgentPoint: a mission contact standing at a point. While the player stands with them the contact talks
// (the instruction comes up a second in) and, two seconds later, hands over: the briefcase goes, the
// weapon appears and the mission trigger is switched off. When the player walks away the contact waits
// 10 s, walks off along its path and is gone 30 s later.
#include <string>

#include "platform/anim/animator.h"
#include "platform/nav/path_follower.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace game {

class AgentPoint : public eng::Component {
public:
    eng::Ref<eng::GameObject> briefcase;
    eng::Ref<eng::GameObject> weapon;
    eng::Ref<eng::GameObject> missionTrigger;
    eng::Ref<eng::GameObject> talkingChar;
    std::string triggerInstruction;
    bool isTriggered = false;
    eng::Ref<eng::Animator> animator;        // its own, taken at start
    eng::Ref<eng::PathFollower> splineMove;  // its own, taken at start

    static constexpr float kWaitBeforeMessage = 1;
    static constexpr float kTalkSeconds = 2;
    static constexpr float kWaitBeforeWalking = 10;
    static constexpr float kWalkSeconds = 30;

    void start() override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

private:
    eng::Sequence talk();
    eng::Sequence walkAway();
};

}  // namespace game
