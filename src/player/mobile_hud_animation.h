#pragma once
// MobileHUDAnimation: press feedback of the on-screen controls. Every frame each button's image eases
// toward the pressed colour and scale while the button is held, and back toward the released ones
// after; the joystick's image does the same while a finger is on it. It runs on real time, so the
// feedback keeps working in pause and slow motion.
#include <vector>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

namespace game {

class ButtonVirtual;
class JoystickVirtual;

class MobileHUDAnimation : public eng::Component {
public:
    float SimulationSpeed = 3;  // blend rate per second of real time
    eng::Color NormalColor{1, 1, 1, 0.5f};
    eng::Color PressedColor{1, 1, 1, 1};
    float NormalScale = 1;
    float PressedScale = 1.15f;
    eng::Ref<JoystickVirtual> Joystick;
    eng::Ref<eng::Image> RunButton;
    // Whether it is set decides whether released buttons scale back (a released button keeps its scale
    // without it).
    eng::Ref<eng::Image> RunButtonRight;
    eng::Ref<eng::Image> PickupButton;  // a reference only
    eng::Ref<eng::Image> _runbuttonimage;
    eng::Ref<eng::Image> _joystickimage;
    std::vector<eng::Ref<ButtonVirtual>> MobileButtons;  // empty in the scene: every active button below
    std::vector<eng::Ref<eng::Image>> ImageButtons;      // entry i: the image of MobileButtons[i]

    void start() override;
    void update() override;
};

}  // namespace game
