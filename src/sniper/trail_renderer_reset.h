#pragma once
// Clears the trail of a pooled tracer when it is hidden, so a reused tracer does not draw a streak
// from where it last flew.
#include "platform/scene/component.h"

namespace game {

class TrailRendererReset : public eng::Component {
public:
    void onDisable() override;
};

}  // namespace game
