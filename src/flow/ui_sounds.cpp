/*
 * Passes a button's sound name on to the manager object as a message. The manager is looked up on
 * every call instead of being cached, and is checked for a component that has the method before
 * anything is sent, so a missing one shows up as a logged error.
 */
#include "flow/ui_sounds.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/type_core.h"
#include "platform/scene/world.h"

namespace game {

namespace {

constexpr const char* kSoundManagerName = "AudioManager";
constexpr const char* kPlayMessage = "play";

bool receives(const eng::GameObject& object, std::string_view message) {
    // A removed component can still be in the list, so it must not count as a receiver.
    return std::any_of(object.components().begin(), object.components().end(),
                       [&](const auto& c) { return !c->removed() && c->type().findMethod(message); });
}

}  // namespace

void UISounds::PlayUISound(std::string_view soundName) {
    eng::GameObject* manager = gameObject().world()->find(kSoundManagerName);
    if (!manager || !receives(*manager, kPlayMessage)) {
        eng::log::error(std::string("SendMessage ") + kPlayMessage + " has no receiver: no object \"" +
                        kSoundManagerName + "\" with a sound manager");
        return;
    }
    manager->sendMessage(kPlayMessage, std::string(soundName));
    eng::log::info(std::string(soundName));
}

}  // namespace game
