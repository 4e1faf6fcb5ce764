/*
 * Splits the back key into two phases, choosing a handler in update() and running its callbacks in
 * lateUpdate(), so a callback that hides a panel cannot make a second handler the top one for the
 * same press.
 */
#include "flow/menu_back_key.h"

#include <vector>

#include "platform/input/input.h"
#include "platform/scene/world.h"

namespace game {

void MenuBackKey::update() { chosen_ = eng::Input::getKeyDown(eng::KeyCode::Escape) && topMenuBackKey() == this; }

void MenuBackKey::lateUpdate() {
    if (!chosen_) return;
    // Cleared before the callbacks, so one press runs them once.
    chosen_ = false;
    eng::invokeUiCallbacks(onBack);
}

MenuBackKey* topMenuBackKey() {
    eng::World* world = eng::World::current();
    if (!world) return nullptr;
    std::vector<MenuBackKey*> keys;
    world->findObjectsOfType(keys);
    MenuBackKey* top = nullptr;
    for (MenuBackKey* k : keys)
        if (k->isActiveAndEnabled() && (!top || k->priority > top->priority)) top = k;
    return top;
}

}  // namespace game
