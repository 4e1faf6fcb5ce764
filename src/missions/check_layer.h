#pragma once
// CheckLayer: scene setting of the layers an enemy can be struck on, read by the player's punches.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

class CheckLayer : public eng::Component {
public:
    static inline eng::Ref<CheckLayer> Instance;  // the last one created
    int enemyLayer = 0;                           // layer mask: bit n for layer n

    void awake() override { Instance = this; }
};

}  // namespace game
