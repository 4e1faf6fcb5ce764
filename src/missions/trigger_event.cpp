#include "missions/trigger_event.h"

#include "missions/mission_tags.h"
#include "missions/objective_handler.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace game {

void TriggerEvent::onTriggerEnter(eng::Collider& other) {
    // The flag is set only when the event starts, so an entry during the wait starts another run.
    if (other.compareTag(kPlayerTag) && !isTrigger) startSequence(startEvent());
}

eng::Sequence TriggerEvent::startEvent() {
    showObjective(instruction);
    co_await eng::waitSeconds(kWaitBeforeEvent);
    eng::log::info("active");
    if (helicopter) helicopter->setActive(true);
    if (firstEnemy) firstEnemy->setActive(true);
    isTrigger = true;
}

}  // namespace game
