/*
 * Measures how far the pressed pointer has moved since the previous frame and leaves the result in
 * TouchDistance, which drops to zero when that pointer is released or can't be found.
 */
#include "player/touchfield.h"

#include "platform/input/input.h"

namespace game {

bool currentPointerPosition(int pointerId, eng::Vec2& position) {
    const int count = eng::Input::touchCount();
    if (count == 0) {
        position = eng::Input::mousePosition();
        return true;
    }
    for (int i = 0; i < count; ++i) {
        const eng::Touch touch = eng::Input::getTouch(i);
        if (touch.fingerId == pointerId) {
            position = touch.position;
            return true;
        }
    }
    return false;
}

void Touchfield::onPointerDown(const eng::PointerEventData& event) {
    Pressed = true;
    PointerId = event.pointerId;
    // Start from the press point, so the first difference doesn't span the gap from where the
    // previous drag ended.
    PointerOld = event.position;
}

void Touchfield::onPointerUp(const eng::PointerEventData&) { Pressed = false; }

void Touchfield::update() {
    eng::Vec2 position;
    if (!Pressed || !currentPointerPosition(PointerId, position)) {
        TouchDistance = {};
        return;
    }
    TouchDistance = position - PointerOld;
    PointerOld = position;
}

}  // namespace game
