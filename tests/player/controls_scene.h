#pragma once
// A screen of on-screen controls in code, with the input hub over them, fed through the process-wide
// input store (the one the hub and the look fields read). Screen 1280 x 720 with no canvas scaler, so
// canvas units are pixels.
//
//   Touch      look field over the right half (x 640..1280), below the buttons
//   Joystick   background (100..300, 100..300) with its pivot at the lower-right corner, knob inside
//   buttons    every named on-screen button, 80 x 80, in a row from (400, 500) rightwards in steps of 90
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/app_services.h"
#include "platform/core/files.h"
#include "platform/input/input.h"
#include "platform/input/input_config.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_registration.h"
#include "platform/ui/ui_system.h"
#include "player/button_virtual.h"
#include "player/game_manager_and_ui.h"
#include "player/joystick_virtual.h"
#include "player/player_types.h"
#include "player/touchfield.h"
#include "player/vx_input.h"
#include "player/vx_input_system.h"

namespace test {

inline constexpr const char* kButtonNames[] = {
    "ShotButton",    "AimingButton",     "JumpButton",           "RunButton",     "RightRunButton",
    "RollButton",    "CrouchButton",     "ReloadButton",         "WeaponButton",  "VehicleButton",
    "NextWeaponButton", "PreviousWeaponButton", "ForwardButton", "BackButton",    "RightButton",
    "LeftButton",    "BrakeButton"};

class ControlsScene {
public:
    ControlsScene() : saved_(eng::screen()), savedRoot_(eng::assetRoot()) {
        eng::setAssetRoot(std::string(METRO_SOURCE_DIR) + "/assets");
        eng::registerUiTypes();
        game::registerPlayerTypes();
        eng::setScreenSize(1280, 720);
        eng::inputState().reset();
        eng::inputState().configure(eng::loadInputConfig());
        world.addSystem(inputSystem);
        world.addSystem(ui);
    }
    ~ControlsScene() {
        world.clear();
        world.removeSystem(ui);
        world.removeSystem(inputSystem);
        eng::inputState().reset();
        game::VX_INPUT_SYSTEM::VXInput::InputButtons = nullptr;
        eng::setScreenSize(saved_.width, saved_.height);
        eng::setAssetRoot(savedRoot_);
    }

    // Builds the controls (leaving out `missing`) and then the hub, which finds them as it is created.
    void build(bool mobile, const std::set<std::string>& missing = {}) {
        eng::GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<eng::Canvas>();
        canvas.addComponent<eng::RectTransform>();
        element(canvas, "Touch", {640, 0, 640, 720}).addComponent<game::Touchfield>();

        eng::GameObject& background = element(canvas, "Joystick", {300, 100, 200, 200});
        background.getComponent<eng::RectTransform>()->pivot = {1, 0};
        joystick = background.addComponent<game::JoystickVirtual>();
        joystick->BackgroundImage = background.getComponent<eng::Image>();
        eng::GameObject& knob = world.createObject("Knob", &background.transform());
        auto* knobRect = knob.addComponent<eng::RectTransform>();
        knob.addComponent<eng::Image>()->raycastTarget = false;
        joystick->JoystickImage = knob.getComponent<eng::Image>();
        knobRect->sizeDelta = {60, 60};

        float x = 400;
        for (const char* name : kButtonNames) {
            if (!missing.contains(name)) {
                eng::GameObject& b = element(canvas, name, {x, 500, 80, 80});
                b.addComponent<game::ButtonVirtual>();
                if (std::string(name) == "ShotButton") b.addComponent<game::Touchfield>();
            }
            x += 90;
        }
        eng::GameObject& hub = world.createObject("Hub");
        hub.addComponent<game::GameManagerAndUI>()->IsMobile = mobile;
        this->hub = hub.addComponent<game::VXInputSystem>();
    }

    // The centre of a named button on the screen.
    static eng::Vec2 buttonCentre(std::string_view name) {
        float x = 440;
        for (const char* n : kButtonNames) {
            if (n == name) return {x, 540};
            x += 90;
        }
        ADD_FAILURE() << "no button " << name;
        return {};
    }

    void frame() { world.tick(1.0 / 60.0); }
    static void queue(eng::InputEvent e) { eng::inputState().queue(std::move(e)); }
    static void touch(int finger, eng::TouchAction action, eng::Vec2 at) {
        queue(eng::TouchEvent{0, finger, action, at});
    }
    static void key(eng::KeyCode k, bool pressed) { queue(eng::KeyEvent{k, pressed}); }

    eng::World world;
    eng::InputSystem inputSystem{eng::inputState()};
    eng::UiSystem ui{world, eng::inputState()};
    game::JoystickVirtual* joystick = nullptr;
    game::VXInputSystem* hub = nullptr;

private:
    // An image element at a fixed rectangle of the canvas (anchors and pivot at its lower-left corner).
    eng::GameObject& element(eng::GameObject& parent, std::string name, eng::Rect r) {
        eng::GameObject& o = world.createObject(std::move(name), &parent.transform());
        auto* rt = o.addComponent<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        o.addComponent<eng::Image>();
        return o;
    }

    eng::ScreenInfo saved_;
    std::string savedRoot_;
};

}  // namespace test
