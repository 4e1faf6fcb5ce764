/*
 * Swaps two marker objects when a collider tagged as a car enters the trigger. A wrong list size
 * is only warned about in validation.
 */
#include "missions/check_point_script.h"

#include "missions/mission_tags.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace game {

void CheckPointScript::onValidate() {
    if (triger.size() != 2)
        eng::log::warning("CheckPointScript on \"" + std::string(name()) + "\": triger needs 2 entries, has " +
                          std::to_string(triger.size()));
}

void CheckPointScript::onTriggerEnter(eng::Collider& other) {
    // Index 1 is read below, so a list of fewer than two entries stops here; extra entries are
    // ignored.
    if (!other.compareTag(kCarTag) || triger.size() < 2) return;
    if (triger[1]) triger[1]->setActive(true);
    if (triger[0]) triger[0]->setActive(false);
}

}  // namespace game
