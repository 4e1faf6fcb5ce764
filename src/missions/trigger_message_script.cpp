/*
 * Reacts to the player's first entry and then sets `IsTriggered`, which blocks later entries
 * because nothing here clears it.
 */
#include "missions/trigger_message_script.h"

#include "missions/mission_tags.h"
#include "missions/objective_handler.h"
#include "platform/physics/collider.h"
#include "platform/scene/transform.h"

namespace game {

void TriggerMessageScript::start() { audioSource = getComponent<eng::AudioSource>(); }

void TriggerMessageScript::onTriggerEnter(eng::Collider& other) {
    if (!other.compareTag(kPlayerTag) || IsTriggered) return;
    showObjective(triggerInstruction);
    IsTriggered = true;
    // Relies on the marker being the first child; a child placed ahead of it would be hidden
    // instead.
    if (eng::Transform* marker = transform().child(0)) marker->gameObject().setActive(false);
    if (eng::AudioSource* sound = audioSource.get()) sound->stop();
    if (missionObjects) missionObjects->setActive(true);
}

}  // namespace game
