#pragma once
// An invisible area that turns a finger's drag into look deltas, in screen pixels per frame.
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_handler.h"

namespace game {

class Touchfield : public eng::Component, public eng::PointerHandler {
public:
    eng::Vec2 TouchDistance{};
    eng::Vec2 PointerOld{};
    int PointerId = 0;
    bool Pressed = false;

    void onPointerDown(const eng::PointerEventData& event) override;
    void onPointerUp(const eng::PointerEventData& event) override;
    // Runs before the input hub reads TouchDistance (see the type's execution order).
    void update() override;
};

// Where the pointer of `pointerId` is now: the touch with that finger id, or the mouse when no finger
// is down at all. Empty while fingers are down but none of them is that pointer, so lifting another
// finger never jumps the sample to a different finger.
bool currentPointerPosition(int pointerId, eng::Vec2& position);

}  // namespace game
