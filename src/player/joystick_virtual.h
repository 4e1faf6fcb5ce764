#pragma once
// The on-screen movement joystick: a finger on the background turns into a direction of length up to 1
// (x right, z forward), and the knob follows the finger up to a fraction of the background's size.
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace game {

class JoystickVirtual : public eng::Component, public eng::PointerHandler {
public:
    float JoystickMaxDistance = 0.45f;  // knob travel, as a fraction of the background's size
    eng::Ref<eng::Image> BackgroundImage;
    eng::Ref<eng::Image> JoystickImage;
    eng::Vec3 _inputVector{};
    bool IsPressed = false;

    const eng::Vec3& InputVector() const { return _inputVector; }
    // The joystick's value, or the keyboard axis of the same name while the joystick reads exactly 0.
    float Horizontal() const;
    float Vertical() const;

    void onPointerDown(const eng::PointerEventData& event) override;
    void onDrag(const eng::PointerEventData& event) override;
    void onPointerUp(const eng::PointerEventData& event) override;

private:
    void placeKnob(eng::Vec2 anchored) const;
    bool warnedNoSize_ = false;
};

}  // namespace game
