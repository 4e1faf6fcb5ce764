/*
 * Eases the on-screen buttons and the joystick between a normal and a pressed look. start()
 * resolves each control to the image on its object, and update() then polls the controls' pressed
 * flags every frame and moves colour and scale towards the matching target. start() has to run
 * first, as update() works on the images it stored.
 */
#include "player/mobile_hud_animation.h"

#include "platform/math/vec.h"
#include "platform/scene/object.h"
#include "platform/time/time.h"
#include "player/button_virtual.h"
#include "player/joystick_virtual.h"

namespace game {
namespace {

template <class T>
eng::Image* imageOnObjectOf(const eng::Ref<T>& ref) {
    const T* c = ref.get();
    return c ? c->gameObject().template getComponent<eng::Image>() : nullptr;
}

void ease(eng::Image& image, eng::Color color, float scale, float t, bool scaleToo) {
    image.color = eng::approach(image.color, color, t);
    if (scaleToo) image.transform().setLocalScale(eng::approach(image.transform().localScale(), eng::Vec3{scale, scale, scale}, t));
}

}  // namespace

void MobileHUDAnimation::start() {
    // A list filled in beforehand is kept as it is; otherwise only the buttons enabled at this
    // moment are picked up.
    if (MobileButtons.empty()) {
        std::vector<ButtonVirtual*> found;
        gameObject().getComponentsInChildren(found);
        for (ButtonVirtual* b : found)
            if (b->enabled()) MobileButtons.emplace_back(b);
    }
    _joystickimage = imageOnObjectOf(Joystick);
    RunButtonRight = imageOnObjectOf(RunButtonRight);
    _runbuttonimage = imageOnObjectOf(RunButton);
    ImageButtons.clear();
    // A button without an image still adds an empty entry, so both lists keep the same index;
    // skipping it would pair later buttons with the wrong images.
    for (const auto& button : MobileButtons) ImageButtons.emplace_back(imageOnObjectOf(button));
}

void MobileHUDAnimation::update() {
    // Unscaled time keeps the controls responding while game time is slowed or stopped.
    const float t = SimulationSpeed * eng::Time::unscaledDeltaTime();
    // Without a right run button, released buttons ease only their colour and leave the scale
    // alone; the joystick below eases both either way.
    const bool scaleReleased = RunButtonRight.get() != nullptr;
    for (size_t i = 0; i < MobileButtons.size() && i < ImageButtons.size(); ++i) {
        const ButtonVirtual* button = MobileButtons[i].get();
        eng::Image* image = ImageButtons[i].get();
        if (!button || !image) continue;
        if (button->IsPressedVisual)
            ease(*image, PressedColor, PressedScale, t, true);
        else
            ease(*image, NormalColor, NormalScale, t, scaleReleased);
    }
    const JoystickVirtual* joystick = Joystick.get();
    if (eng::Image* image = _joystickimage.get(); joystick && image) {
        if (joystick->IsPressed)
            ease(*image, PressedColor, PressedScale, t, true);
        else
            ease(*image, NormalColor, NormalScale, t, true);
    }
}

}  // namespace game
