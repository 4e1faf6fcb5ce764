/*
 * Turns pointer events on the joystick's background into _inputVector and moves the knob to match.
 * A press takes the same path as a drag, so the first touch already steers, and a release clears
 * both. Horizontal() and Vertical() read the stored vector between events.
 */
#include "player/joystick_virtual.h"

#include <string>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"

namespace game {

// The fallback is decided per axis: with the finger straight above the centre x is 0, so this
// reads the keyboard while Vertical() still follows the finger.
float JoystickVirtual::Horizontal() const {
    return _inputVector.x != 0 ? _inputVector.x : eng::Input::getAxis("Horizontal");
}

float JoystickVirtual::Vertical() const {
    return _inputVector.z != 0 ? _inputVector.z : eng::Input::getAxis("Vertical");
}

void JoystickVirtual::onPointerDown(const eng::PointerEventData& event) {
    IsPressed = true;
    onDrag(event);
}

void JoystickVirtual::onDrag(const eng::PointerEventData& event) {
    eng::Image* background = BackgroundImage.get();
    eng::RectTransform* area = background ? background->getComponent<eng::RectTransform>() : nullptr;
    eng::Vec2 local;
    // A failed conversion keeps the last direction and knob position.
    if (!area || !area->screenPointToLocal(event.position, local)) return;
    const eng::Rect& rect = area->rect();
    // A background laid out to nothing would divide by zero and hand NaN to the movement.
    if (rect.width <= 0 || rect.height <= 0) {
        if (!warnedNoSize_) eng::log::warning("Joystick background \"" + std::string(background->name()) + "\" has no size; touches on it are ignored");
        warnedNoSize_ = true;
        return;
    }
    // The pivot sits at the background's lower-right corner, so x runs -1..0 and y 0..1 across it.
    const float x = local.x / rect.width;
    const float y = local.y / rect.height;
    // Maps the centre to 0 and the edges to -1 and 1. On a 200 by 200 background, local (-50, 150)
    // gives x -0.25 and y 0.75, hence (0.5, 0, 0.5).
    eng::Vec3 v{2 * x + 1, 0, 2 * y - 1};
    const float len = eng::length(v);
    // A corner (1, 0, 1) shrinks to about (0.71, 0, 0.71), so diagonals are no faster; shorter
    // pushes keep their strength.
    if (len > 1) v = v / len;
    _inputVector = v;
    placeKnob({v.x * rect.width * JoystickMaxDistance, v.z * rect.height * JoystickMaxDistance});
}

void JoystickVirtual::onPointerUp(const eng::PointerEventData&) {
    IsPressed = false;
    _inputVector = {};
    placeKnob({0, 0});
}

void JoystickVirtual::placeKnob(eng::Vec2 anchored) const {
    if (eng::Image* knob = JoystickImage.get()) {
        if (auto* rt = knob->getComponent<eng::RectTransform>()) rt->anchoredPosition = anchored;
    }
}

}  // namespace game
