#pragma once
// UISounds: put on a menu button; its click callback asks the sound manager for a named effect.
#include <string_view>

#include "platform/scene/component.h"

namespace game {

class UISounds : public eng::Component {
public:
    // Sends "play" with `soundName` to the object named "AudioManager" and logs the name.
    void PlayUISound(std::string_view soundName);
};

}  // namespace game
