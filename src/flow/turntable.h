#pragma once
// Turntable: spins its object about the world's up axis, for the models on show in the menus.
#include "platform/scene/component.h"

namespace game {

class Turntable : public eng::Component {
public:
    float degreesPerSecond = 30;

    void update() override;
};

}  // namespace game
