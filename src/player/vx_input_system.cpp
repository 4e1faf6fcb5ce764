/*
 * Fills the hub's axes and flags from the input settings and the on-screen controls. awake turns
 * scene objects into stored references; after that, update polls in a fixed order: flagPasses
 * walks the action table, axesPass works out movement and look, and in touch mode
 * showButtonsForPlayer matches the visible buttons to the player's state. Tables of member
 * pointers tie settings keys and object names to hub fields, so one loop can serve many fields. An
 * empty reference to a control reads as not pressed or at rest, which lets the passes run with an
 * incomplete set of controls.
 */
#include "player/vx_input_system.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "player/button_virtual.h"
#include "player/game_manager_and_ui.h"
#include "player/joystick_virtual.h"
#include "player/third_person_controller.h"
#include "player/touchfield.h"

namespace game {
namespace {

using ButtonRef = eng::Ref<ButtonVirtual> VXInputSystem::*;
using Flag = bool VXInputSystem::*;

// One action: its key of the input settings, its on-screen buttons (a second one only for run) and its
// held / down / up flags. `touchOrKey` actions read the key in keyboard mode and the button in touch mode.
struct Action {
    const char* key;
    ButtonRef button;
    // A null member pointer means there is no second button; it must be tested before it is
    // applied to the hub.
    ButtonRef second;
    Flag held, down, up;
    bool touchOrKey;
};

// Two rows share the "Interact" key, so one key press raises both the pickup and the enter-vehicle
// flags, while their on-screen buttons stay separate.
constexpr Action kActions[] = {
    {"Fire1", &VXInputSystem::ShotButton, nullptr, &VXInputSystem::PressedShooting,
     &VXInputSystem::PressedShootingDown, &VXInputSystem::PressedShootingUp, true},
    {"Fire2", &VXInputSystem::AimingButton, nullptr, &VXInputSystem::PressedAiming,
     &VXInputSystem::PressedAimingDown, &VXInputSystem::PressedAimingUp, true},
    {"Reload", &VXInputSystem::ReloadButton, nullptr, &VXInputSystem::PressedReload,
     &VXInputSystem::PressedReloadDown, &VXInputSystem::PressedReloadUp, false},
    {"Run", &VXInputSystem::RunButton, &VXInputSystem::RunButtonRight, &VXInputSystem::PressedRun,
     &VXInputSystem::PressedRunDown, &VXInputSystem::PressedRunUp, false},
    {"Jump", &VXInputSystem::JumpButton, nullptr, &VXInputSystem::PressedJump, &VXInputSystem::PressedJumpDown,
     &VXInputSystem::PressedJumpUp, false},
    {"Crouch", &VXInputSystem::CrouchButton, nullptr, &VXInputSystem::PressedCrouch,
     &VXInputSystem::PressedCrouchDown, &VXInputSystem::PressedCrouchUp, false},
    {"Roll", &VXInputSystem::RollButton, nullptr, &VXInputSystem::PressedRoll, &VXInputSystem::PressedRollDown,
     &VXInputSystem::PressedRollUp, false},
    {"Interact", &VXInputSystem::PickWeaponButton, nullptr, &VXInputSystem::PressedPickupWeapon,
     &VXInputSystem::PressedPickupWeaponDown, &VXInputSystem::PressedPickupWeaponUp, false},
    {"Interact", &VXInputSystem::EnterVehicleButton, nullptr, &VXInputSystem::PressedEnterVehicle,
     &VXInputSystem::PressedEnterVehicleDown, &VXInputSystem::PressedEnterVehicleUp, false},
    {"Next", &VXInputSystem::NextWeaponButton, nullptr, &VXInputSystem::PressedNextWeapon,
     &VXInputSystem::PressedNextWeaponDown, &VXInputSystem::PressedNextWeaponUp, false},
    {"Previous", &VXInputSystem::PreviousWeaponButton, nullptr, &VXInputSystem::PressedPreviousWeapon,
     &VXInputSystem::PressedPreviousWeaponDown, &VXInputSystem::PressedPreviousWeaponUp, false},
};

// The object names of the on-screen buttons, and the hub field each fills.
struct NamedButton {
    const char* objectName;
    ButtonRef field;
};
// The names must match the scene objects exactly. A button field left out of this table is not
// filled by awake and then reads as not pressed.
constexpr NamedButton kNamedButtons[] = {
    {"ShotButton", &VXInputSystem::ShotButton},         {"AimingButton", &VXInputSystem::AimingButton},
    {"JumpButton", &VXInputSystem::JumpButton},         {"RunButton", &VXInputSystem::RunButton},
    {"RightRunButton", &VXInputSystem::RunButtonRight}, {"RollButton", &VXInputSystem::RollButton},
    {"CrouchButton", &VXInputSystem::CrouchButton},     {"ReloadButton", &VXInputSystem::ReloadButton},
    {"WeaponButton", &VXInputSystem::PickWeaponButton}, {"VehicleButton", &VXInputSystem::EnterVehicleButton},
    {"NextWeaponButton", &VXInputSystem::NextWeaponButton},
    {"PreviousWeaponButton", &VXInputSystem::PreviousWeaponButton},
    {"ForwardButton", &VXInputSystem::ForwardButton},   {"BackButton", &VXInputSystem::BackButton},
    {"RightButton", &VXInputSystem::RightButton},       {"LeftButton", &VXInputSystem::LeftButton},
    {"BrakeButton", &VXInputSystem::BrakeButton},
};

// Which of the three states to read, so that keys and on-screen buttons can be asked through the
// same parameter.
enum class Query { Held, Down, Up };

bool keyState(const char* key, Query q) {
    switch (q) {
        case Query::Held: return eng::Input::getButton(key);
        case Query::Down: return eng::Input::getButtonDown(key);
        case Query::Up: return eng::Input::getButtonUp(key);
    }
    // Reached only with a value outside the enumerators, since each case returns.
    return false;
}

bool buttonState(const eng::Ref<ButtonVirtual>& ref, Query q) {
    const ButtonVirtual* b = ref.get();
    // This is where a missing on-screen button turns into "not pressed", so callers can pass
    // references unchecked.
    if (!b) return false;
    switch (q) {
        case Query::Held: return b->IsPressed;
        case Query::Down: return b->IsPressedDown;
        case Query::Up: return b->IsPressedUp;
    }
    return false;
}

bool held(const eng::Ref<ButtonVirtual>& ref) { return buttonState(ref, Query::Held); }

void warnMissing(std::string_view what, std::string_view objectName) {
    eng::log::warning("VXInputSystem: no " + std::string(what) + " named \"" + std::string(objectName) +
                      "\" in the scene; it counts as never pressed");
}

// Gives an empty reference both when no object has the name and when the object lacks a T. The
// warning is the same for the two cases, so check the component as well as the name when it
// appears.
template <class T>
eng::Ref<T> findNamed(const eng::World& world, const char* objectName, std::string_view what) {
    const eng::GameObject* o = world.find(objectName);
    T* found = o ? o->getComponent<T>() : nullptr;
    if (!found) warnMissing(what, objectName);
    return found;
}

void show(const eng::Ref<ButtonVirtual>& ref, bool visible) {
    if (ButtonVirtual* b = ref.get()) b->gameObject().setActive(visible);
}

// Touch mode: the buttons that only make sense in some of the player's states come and go with them. The
// shot button doubles as the punch button when punches are on, and the vehicle button as the leave button
// while driving; those keep their state then.
void showButtonsForPlayer(const VXInputSystem& hub, const ThirdPersonController& player) {
    show(hub.PickWeaponButton, player.ToPickupWeapon);
    show(hub.ReloadButton, player.IsArmed);
    show(hub.AimingButton, player.IsArmed);
    if (!player.EnabledPunchAttacks) show(hub.ShotButton, player.IsArmed);
    if (!player.IsDriving) show(hub.EnterVehicleButton, player.ToEnterVehicle);
}

}  // namespace

void VXInputSystem::awake() {
    const eng::World* world = eng::World::current();
    // Without a world the references stay empty, and update then runs in keyboard mode on the
    // input settings alone.
    if (!world) return;
    Game = world->findObjectOfType<GameManagerAndUI>();
    if (!Game) eng::log::warning("VXInputSystem: no GameManagerAndUI in the scene; keyboard mode");
    MovementJoystick = world->findObjectOfType<JoystickVirtual>();
    if (!MovementJoystick) eng::log::warning("VXInputSystem: no JoystickVirtual in the scene; it counts as at rest");
    Touchfield = findNamed<game::Touchfield>(*world, "Touch", "touch field");
    // The object named "ShotButton" is looked up twice, here as a touch field and in the loop
    // below as a button, so a drag that begins on it can turn the view while it fires.
    ShotButtonTouchfield = findNamed<game::Touchfield>(*world, "ShotButton", "touch field");
    for (const NamedButton& b : kNamedButtons) this->*b.field = findNamed<ButtonVirtual>(*world, b.objectName, "on-screen button");
}

// Read from the game manager on each call and not cached, so a change of IsMobile takes effect at
// the next update. With no manager the answer is false, meaning keyboard mode.
bool VXInputSystem::isMobile() const {
    const GameManagerAndUI* g = Game.get();
    return g && g->IsMobile;
}

void VXInputSystem::update() {
    // Sampled once, so both passes and the button visibility agree on the mode for the whole
    // frame.
    const bool mobile = isMobile();
    // Must come before axesPass, which changes some of the flags written here; in the other order
    // the brake button's effect on PressedJump would be overwritten.
    flagPasses(mobile);
    axesPass(mobile);
    const GameManagerAndUI* hud = Game.get();
    // In keyboard mode, or while there is no player character, the buttons keep whatever
    // visibility they had.
    if (const ThirdPersonController* player = hud ? hud->PlayerCharacter.get() : nullptr; mobile && player)
        showButtonsForPlayer(*this, *player);
}

void VXInputSystem::flagPasses(bool mobile) {
    for (const Action& a : kActions) {
        // Asks one question of all the sources of the action. With touchOrKey, as for "Fire1", the
        // mode selects a single source: the key is ignored in touch mode and the button in
        // keyboard mode. Other actions, such as "Jump", accept either source in both modes.
        const auto source = [&](Query q) {
            const bool onScreen = buttonState(this->*a.button, q) || (a.second && buttonState(this->*a.second, q));
            if (!a.touchOrKey) return keyState(a.key, q) || onScreen;
            return mobile ? onScreen : keyState(a.key, q);
        };
        // The three flags are read separately and not derived from one another. With two run
        // buttons, releasing one while the other stays pressed gives PressedRunUp and PressedRun
        // in the same frame.
        this->*a.down = source(Query::Down);
        this->*a.held = source(Query::Held);
        this->*a.up = source(Query::Up);
    }
    // In touch mode aiming is a tap: held only in the frame of the press.
    if (mobile) PressedAiming = buttonState(AimingButton, Query::Down);
}

// Sets the movement and look axes, then adjusts flags that flagPasses has already written.
// Movement adds up its sources, while look takes either the touch fields or the mouse, depending
// on the mode.
void VXInputSystem::axesPass(bool mobile) {
    const JoystickVirtual* stick = MovementJoystick.get();
    // With the joystick at rest its values fall back to the same keyboard axes, counted twice.
    const float stickX = stick ? stick->Horizontal() : 0;
    const float stickZ = stick ? stick->Vertical() : 0;
    // The sum can exceed the range of a single source, so it is clamped: a key at 1 plus a stick
    // at 0.7 gives 1.7 and ends as 1.
    MoveHorizontal = std::clamp(eng::Input::getAxis("Horizontal") + stickX, -1.0f, 1.0f);
    MoveVertical = std::clamp(eng::Input::getAxis("Vertical") + stickZ, -1.0f, 1.0f);
    // The direction buttons replace the summed value instead of adding to it. Later lines win:
    // with forward and back both held the result is -1, and with right and left both held it is
    // also -1.
    if (held(ForwardButton)) MoveVertical = 1;
    if (held(BackButton)) MoveVertical = -1;
    if (held(RightButton)) MoveHorizontal = 1;
    if (held(LeftButton)) MoveHorizontal = -1;
    // The brake shares the jump action's held flag. It only ever sets it, so a jump input stays in
    // force without the brake, and the jump's down and up flags are left alone.
    if (held(BrakeButton)) PressedJump = true;

    if (mobile) {
        // Both touch fields contribute, each scaled down by 5: a drag of 20 pixels on one and 10
        // on the other along the same axis gives 4 + 2 = 6. Unlike movement, look is not clamped.
        eng::Vec2 look{};
        if (const game::Touchfield* f = Touchfield.get()) look = look + f->TouchDistance / 5.0f;
        if (const game::Touchfield* f = ShotButtonTouchfield.get()) look = look + f->TouchDistance / 5.0f;
        RotateHorizontal = look.x;
        RotateVertical = look.y;
    } else {
        RotateHorizontal = eng::Input::getAxis("Mouse X");
        RotateVertical = eng::Input::getAxis("Mouse Y");
    }

    const float crouchAxis = eng::Input::getAxis("Crouch");
    PressedCrouch = crouchAxis < -0.9f && !PressedCrouch;
    PressedCrouchUp = crouchAxis > 0.9f && !PressedCrouch;
}

}  // namespace game
