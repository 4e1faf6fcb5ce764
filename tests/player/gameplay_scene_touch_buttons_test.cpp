// In touch mode the input hub shows the situational on-screen buttons only while the player can use them:
// pick up, reload, aim, shoot and enter-vehicle follow the player's flags; the shot button that punches and
// the vehicle button that leaves the vehicle keep their state; keyboard mode touches nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controls_scene.h"
#include "platform/core/log.h"
#include "player/third_person_controller.h"

namespace {

// Every flag starts false, so {} means unarmed, on foot and with nothing near, and a case names
// only the flags it raises.
struct PlayerState {
    bool pickup = false, armed = false, punches = false, driving = false, vehicleNear = false;
};

// The case table and shown() both fill this by position, so a change in member order has to be
// made in all three places.
struct Shown {
    bool weapon, reload, aiming, shot, vehicle;
    bool operator==(const Shown&) const = default;
};
// Lets a failed EXPECT_EQ name each button's state instead of dumping bytes.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "weapon " << s.weapon << ", reload " << s.reload << ", aiming " << s.aiming << ", shot " << s.shot
              << ", vehicle " << s.vehicle;
}

struct ButtonCase {
    const char* name;
    bool mobile;
    PlayerState player;
    Shown shown;
};
// gtest finds this by argument lookup and prints the case's name for the parameter.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// Joins the controls scene to a disabled player component whose flags the tests set by hand. The
// order is build, set, frame, shown: build makes the hub and links the player to it, and the hub
// acts on the flags during the frame.
class TouchButtonVisibility : public testing::Test {
protected:
    TouchButtonVisibility() {
        eng::GameObject& body = scene.world.createObject("Player");
        player = body.addComponent<game::ThirdPersonController>();
        player->setEnabled(false);  // a puppet: only its flags matter
    }
    void build(bool mobile) {
        scene.build(mobile);
        // Possible only after scene.build, which creates the hub, and needed before the first
        // frame, when the hub reads the player.
        scene.hub->Game->PlayerCharacter = player;
    }
    void set(const PlayerState& s) {
        player->ToPickupWeapon = s.pickup;
        player->IsArmed = s.armed;
        player->EnabledPunchAttacks = s.punches;
        player->IsDriving = s.driving;
        player->ToEnterVehicle = s.vehicleNear;
    }
    Shown shown() const {
        // Dereferences the button unchecked, so the scene must be built with none missing.
        const auto active = [&](const eng::Ref<game::ButtonVirtual>& b) { return b->gameObject().activeSelf(); };
        const game::VXInputSystem& hub = *scene.hub;
        return {active(hub.PickWeaponButton), active(hub.ReloadButton), active(hub.AimingButton),
                active(hub.ShotButton), active(hub.EnterVehicleButton)};
    }

    // Declared before scene, so it is capturing while the scene is built and until after it is
    // destroyed.
    eng::LogCapture quiet;
    test::ControlsScene scene;
    game::ThirdPersonController* player = nullptr;
};

class TouchButtonCases : public TouchButtonVisibility, public testing::WithParamInterface<ButtonCase> {};

TEST_P(TouchButtonCases, FollowThePlayersFlags) {
    const ButtonCase& c = GetParam();
    build(c.mobile);
    set(c.player);
    scene.frame();
    EXPECT_EQ(shown(), c.shown);
}

// The buttons start out active, so each false proves that the hub hid one, while a true may mean
// shown or left alone. That is how the punching and driving cases show a button keeping its state.
INSTANTIATE_TEST_SUITE_P(
    Hub, TouchButtonCases,
    testing::Values(
        ButtonCase{"unarmed on foot, nothing near", true, {}, {false, false, false, false, false}},
        ButtonCase{"armed", true, {.armed = true}, {false, true, true, true, false}},
        ButtonCase{"next to a gun and a vehicle", true, {.pickup = true, .vehicleNear = true},
                   {true, false, false, false, true}},
        ButtonCase{"punching unarmed keeps the shot button", true, {.punches = true},
                   {false, false, false, true, false}},
        ButtonCase{"driving keeps the vehicle button", true, {.driving = true}, {false, false, false, false, true}},
        ButtonCase{"keyboard mode leaves every button", false, {}, {true, true, true, true, true}}));

// Hiding must not be one-way: the buttons go from armed to all hidden and back, with a frame after
// each change so the hub sees it.
TEST_F(TouchButtonVisibility, HiddenButtonsComeBackWhenTheFlagsDo) {
    build(true);
    set({.armed = true});
    scene.frame();
    set({});
    scene.frame();
    EXPECT_EQ(shown(), (Shown{false, false, false, false, false}));
    set({.pickup = true, .armed = true});
    scene.frame();
    EXPECT_EQ(shown(), (Shown{true, true, true, true, false}));
}

}  // namespace
