#pragma once
// SimpleLevelTransition: a trigger volume that opens a named scene when the player walks into it, directly,
// without the loading screen.
#include <string>

#include "platform/scene/component.h"

namespace game {

class SimpleLevelTransition : public eng::Component {
public:
    std::string DesiredLevelName = "Hub";

    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
