/*
 * Runs two timed sequences from the player's contact with the trigger: one shows the instruction
 * and swaps the props, the other sends the contact off along its path. Both use the animator taken
 * at start, and isTriggered, set at the hand-over, stops new talk runs. References are tested
 * where they are used, so an unassigned one skips only its own step.
 */
#include "missions/agent_point.h"

#include "missions/mission_tags.h"
#include "missions/objective_handler.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace game {

void AgentPoint::start() {
    animator = getComponent<eng::Animator>();
    splineMove = getComponent<eng::PathFollower>();
}

void AgentPoint::onTriggerStay(eng::Collider& other) {
    // A new run every physics step until the hand-over; the runs all end the same way.
    if (other.compareTag(kPlayerTag) && !isTriggered) startSequence(talk());
}

void AgentPoint::onTriggerExit(eng::Collider& other) {
    if (!other.compareTag(kPlayerTag)) return;
    eng::log::info("player exit");
    startSequence(walkAway());
}

eng::Sequence AgentPoint::talk() {
    ObjectiveHandler* popup = ObjectiveHandler::Instance.get();
    if (popup && popup->Text) popup->Text->text = triggerInstruction;
    co_await eng::waitSeconds(kWaitBeforeMessage);
    // Fetched again because the pop-up may have gone while the sequence was waiting.
    if (ObjectiveHandler* shown = ObjectiveHandler::Instance.get()) shown->TextOn();
    if (eng::Animator* anim = animator.get()) anim->setBool("isTalk", true);
    co_await eng::waitSeconds(kTalkSeconds);
    if (briefcase) briefcase->setActive(false);
    if (weapon) weapon->setActive(true);
    // Reached 3 s after the run began (1 + 2); runs already waiting still finish.
    isTriggered = true;
    if (missionTrigger) missionTrigger->setActive(false);
}

eng::Sequence AgentPoint::walkAway() {
    co_await eng::waitSeconds(kWaitBeforeWalking);
    if (eng::Animator* anim = animator.get()) anim->setBool("IsWalking", true);
    if (eng::PathFollower* path = splineMove.get()) path->setEnabled(true);
    co_await eng::waitSeconds(kWalkSeconds);
    // Hidden 40 s after the player left: 10 s of waiting and 30 s of walking.
    if (talkingChar) talkingChar->setActive(false);
}

}  // namespace game
