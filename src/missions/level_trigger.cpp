#include "missions/level_trigger.h"

#include "missions/mission_tags.h"
#include "missions/objective_handler.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_tweens.h"

namespace game {

void LevelTrigger::onTriggerEnter(eng::Collider& other) {
    // Every entry starts its own run; runs that overlap set the same objects to the same states.
    if (other.compareTag(kPlayerTag)) startSequence(advance());
}

eng::Sequence LevelTrigger::advance() {
    co_await eng::waitSeconds(kWaitBeforeFade);
    if (eng::Image* fade = image.get()) eng::alphaTo(*fade, 1, kFadeToBlackSeconds);
    co_await eng::waitSeconds(kFadeToBlackSeconds);
    if (targetGirl) targetGirl->setActive(false);
    if (eng::Image* fade = image.get()) eng::alphaTo(*fade, 0, kFadeBackSeconds);
    showObjective(instruction);
    co_await eng::waitSeconds(kWaitBeforeNextPoint);
    if (nextPoint) nextPoint->setActive(true);
    gameObject().setActive(false);
}

}  // namespace game
