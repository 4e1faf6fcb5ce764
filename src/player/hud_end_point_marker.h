#pragma once
// HudEndPointMarker: once the live open-world level's end point is revealed, an arrow hangs over it on
// screen (or sits at the safe area's border on its side when it is off screen) with the distance to it,
// "45 m". Hidden while no end point is shown.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

namespace game {

class HudEndPointMarker : public eng::Component {
public:
    eng::Ref<eng::Image> Arrow;      // points down at the end point
    eng::Ref<eng::Text> Distance;    // "45 m", optional
    eng::Ref<eng::GameObject> Player;  // empty: the object tagged "Player"
    float HeightAboveEndPoint = 2.5f;  // metres; the arrow hangs above the trigger, not in the ground
    float EdgeMargin = 70;             // pixels from the safe area's border

    void update() override;
};

}  // namespace game
