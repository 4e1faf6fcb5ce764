/*
 * Turns a button click into a message to the sound manager's object, which is looked up afresh on
 * each click.
 */
#include "flow/menu_click.h"

#include <string>

#include "flow/audio_manager.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"

namespace game {

void playClickSound() {
    AudioManager* manager = AudioManager::instance.get();
    if (!manager) {
        eng::log::error("SendMessage play has no receiver: no sound manager for \"Click\"");
        return;
    }
    manager->gameObject().sendMessage("play", std::string("Click"));
}

}  // namespace game
