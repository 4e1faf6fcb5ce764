/*
 * Shows a text in a panel while an object with the player's tag is inside the trigger zone, and
 * clears it on leaving. The panel and its text are looked up by name once in start, and the enter
 * and exit handlers work through those stored references.
 */
#include "player/ui_menssenger_trigger.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

namespace game {

void UIMenssengerTrigger::start() {
    eng::World* world = gameObject().world();
    eng::GameObject* panel = world ? world->find(MessageFieldName) : nullptr;
    TextPanel = panel;
    if (panel) TextTarget = panel->getComponentInChildren<eng::Text>(true);
    // The zone must not fall or be pushed; it only reports who enters it.
    if (auto* body = getComponent<eng::Rigidbody>()) body->setIsKinematic(true);
}

void UIMenssengerTrigger::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject().tag() == PlayerTag) ShowMenssage();
}

void UIMenssengerTrigger::onTriggerExit(eng::Collider& other) {
    if (other.gameObject().tag() == PlayerTag) HideMenssage();
}

void UIMenssengerTrigger::ShowMenssage() {
    if (eng::GameObject* panel = TextPanel.get()) panel->setActive(true);
    // The two references are checked separately, so a panel without a text is still switched on.
    if (eng::Text* text = TextTarget.get()) text->text = TextToShow;
}

void UIMenssengerTrigger::HideMenssage() {
    if (eng::GameObject* panel = TextPanel.get()) panel->setActive(false);
    if (eng::Text* text = TextTarget.get()) text->text.clear();
}

}  // namespace game
