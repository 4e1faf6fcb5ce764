// The player's weapons: switching over locked and unlocked slots, the reload start rule, and picking up
// guns from the ground.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "player/third_person_controller.h"
#include "weapons/weapon.h"

#include "actions_scene.h"

namespace {

using test::ActionsScene;
using Direction = game::ThirdPersonController::SwitchDirection;

// --- Switching ---

struct SwitchCase {
    const char* name;
    // One entry per slot; the index is also the gun's WeaponSwitchID.
    std::vector<bool> unlocked;
    int from;  // WeaponID before the switch
    Direction direction;
    int expected;  // -1: unarmed
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class ActionsWeaponSwitch : public testing::TestWithParam<SwitchCase> {};

// Checks the selection right after the call, since WeaponID, the gun in hand, the visible guns and
// the hands' IK must all change without waiting for a frame. IsArmed is checked only after the
// next frame.
TEST_P(ActionsWeaponSwitch, SelectsTheNextUnlockedWeaponAndHidesTheOthers) {
    const SwitchCase& c = GetParam();
    ActionsScene s;
    const std::vector<game::Weapon*> guns = s.carry(c.unlocked);
    s.frame();  // start hides every gun
    // Sets the starting slot directly, so each row can begin anywhere without relying on earlier
    // switches. The starting gun stays hidden, as only the switch under test may show one.
    s.controller->WeaponID = c.from;
    s.controller->IsArmed = c.from != -1;

    s.controller->SwitchWeapons(c.direction);

    EXPECT_EQ(s.controller->WeaponID, c.expected);
    EXPECT_EQ(s.controller->weaponInHand(), c.expected < 0 ? nullptr : guns[static_cast<size_t>(c.expected)]);
    // With an expected slot of -1 no index matches, so every gun must be hidden.
    for (size_t i = 0; i < guns.size(); ++i)
        EXPECT_EQ(guns[i]->gameObject().activeSelf(), static_cast<int>(i) == c.expected) << "gun " << i;
    EXPECT_EQ(s.controller->InverseKinematics, c.expected != -1) << "the hands reach for a weapon in hand only";
    s.frame();
    EXPECT_EQ(s.controller->IsArmed, c.expected != -1);
}

constexpr Direction kNext = Direction::Forward;
constexpr Direction kPrevious = Direction::Backward;

// For example, going forward from -1 over {locked, unlocked, locked} passes slot 0 and stops at 1;
// going forward again finds slot 2 locked, runs off the end and gives -1. Going backward, running
// off the start also gives -1, and from there it stays.
INSTANTIATE_TEST_SUITE_P(
    Slots, ActionsWeaponSwitch,
    testing::Values(SwitchCase{"next from unarmed skips a locked first slot", {false, true, false}, -1, kNext, 1},
                    SwitchCase{"next past the last unlocked returns to unarmed", {false, true, false}, 1, kNext, -1},
                    SwitchCase{"previous from the first unlocked is unarmed", {false, true, false}, 1, kPrevious, -1},
                    SwitchCase{"previous from unarmed stays unarmed", {true, true, false}, -1, kPrevious, -1},
                    SwitchCase{"previous steps back one unlocked slot", {true, true, false}, 1, kPrevious, 0},
                    SwitchCase{"next skips a locked middle slot", {true, false, true}, 0, kNext, 2},
                    SwitchCase{"previous skips a locked middle slot", {true, false, true}, 2, kPrevious, 0},
                    SwitchCase{"nothing unlocked stays unarmed", {false, false, false}, -1, kNext, -1}));

// Follows WeaponID through one sequence: the button takes -1 to 0, the wheel 0 to 1 to 2 and no
// further, and the button 2 to -1. Each step starts from the state the previous one left, so their
// order matters.
TEST(ActionsWeaponInput, ButtonsSwitchBothWaysAndTheWheelStopsAtTheEnds) {
    ActionsScene s;
    s.carry({true, true, true});
    s.frame();
    s.tap("Next");
    EXPECT_EQ(s.controller->WeaponID, 0);

    ActionsScene::axis("Mouse ScrollWheel", 0.1f);
    s.frame();
    EXPECT_EQ(s.controller->WeaponID, 1);
    // The wheel's value stays set until it is cleared, so each frame counts as another notch: the
    // first goes from 1 to 2 and the second must stay at 2.
    s.frame();
    s.frame();
    EXPECT_EQ(s.controller->WeaponID, 2) << "the wheel does not wrap round to unarmed";
    // Cleared before the tap, so that only the button can cause the next change.
    ActionsScene::axis("Mouse ScrollWheel", 0);
    s.tap("Next");
    EXPECT_EQ(s.controller->WeaponID, -1) << "the button does";

    ActionsScene::axis("Mouse ScrollWheel", -0.1f);
    s.frame();
    EXPECT_EQ(s.controller->WeaponID, -1) << "the wheel back from unarmed does nothing";
    ActionsScene::axis("Mouse ScrollWheel", 0);
    s.tap("Previous");
    EXPECT_EQ(s.controller->WeaponID, -1);
}

TEST(ActionsWeaponInput, SwitchingWhileReloadingKeepsTheWeaponButStopsAiming) {
    ActionsScene s;
    const std::vector<game::Weapon*> guns = s.carry({true, true});
    s.frame();
    s.controller->SwitchWeapons(Direction::Forward);
    // Set by hand, without a clip running, to isolate the rule: slot 1 is unlocked and would be
    // selected next if no reload were under way.
    s.controller->IsReloading = true;
    s.controller->IsAiming = true;

    s.controller->SwitchWeapons(Direction::Forward);

    EXPECT_EQ(s.controller->WeaponID, 0);
    EXPECT_EQ(s.controller->weaponInHand(), guns[0]);
    EXPECT_FALSE(s.controller->IsAiming);
}

// --- Reloading ---

struct ReloadCase {
    const char* name;
    int magazine;
    int reserve;
    const char* button;  // "Fire1" is held, "Reload" tapped
    bool reloads;
};
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

// Armed with gun 0 (a magazine of 10), its ammunition set as asked.
game::Weapon& armWithAmmunition(ActionsScene& s, int magazine, int reserve) {
    game::Weapon& gun = *s.carry({true})[0];
    // The first frame must come before the switch, because the character's start hides every gun
    // and would hide the selected one too.
    s.frame();
    s.controller->SwitchWeapons(Direction::Forward);
    gun.BulletsPerMagazine = 10;
    gun.BulletsAmounts = magazine;
    gun.TotalBullets = reserve;
    // Lets the character step once with the gun in hand and its new ammunition before a test
    // presses anything. The gun component is disabled, so holding shoot later never spends a
    // round.
    s.frame();
    return gun;
}

class ActionsReloadStart : public testing::TestWithParam<ReloadCase> {};

TEST_P(ActionsReloadStart, NeedsReserveAndRoomInTheMagazine) {
    const ReloadCase& c = GetParam();
    ActionsScene s;
    armWithAmmunition(s, c.magazine, c.reserve);
    // Compared as a std::string because == on two char pointers would compare addresses, not text.
    if (std::string(c.button) == "Fire1") {
        ActionsScene::button("Fire1", true);
        // Short enough to see the reload in progress: the clip's event, which ends it, comes 0.4 s
        // in.
        s.run(0.1);
    } else {
        s.tap(c.button);
    }
    EXPECT_EQ(s.controller->IsReloading, c.reloads);
}

// The two buttons differ in when they ask: shoot reloads only at 0 rounds, while the reload button
// works with any room, as with 4 of 10. Both need a reserve.
INSTANTIATE_TEST_SUITE_P(
    Rule, ActionsReloadStart,
    testing::Values(ReloadCase{"shoot held on an empty magazine with reserve", 0, 30, "Fire1", true},
                    ReloadCase{"shoot held on an empty magazine without reserve", 0, 0, "Fire1", false},
                    ReloadCase{"shoot held with rounds left", 4, 30, "Fire1", false},
                    ReloadCase{"reload pressed with room and reserve", 4, 30, "Reload", true},
                    ReloadCase{"reload pressed on a full magazine", 10, 30, "Reload", false},
                    ReloadCase{"reload pressed without reserve", 4, 0, "Reload", false}));

TEST(ActionsReload, HoldingShootOnAnEmptyMagazineReloadsOnceThroughTheClip) {
    ActionsScene s;
    game::Weapon& gun = armWithAmmunition(s, 0, 25);
    ActionsScene::button("Fire1", true);
    s.run(0.2);
    ASSERT_TRUE(s.controller->IsReloading);
    EXPECT_FALSE(s.animator->getBool("reload")) << "the clip took the trigger and nothing set it again";
    // Shoot stays held for 1.5 s more, three clip lengths, which leaves time for a second reload
    // to show. The expected result is one transfer: 0 + 10 in the magazine and 25 - 10 = 15 in
    // reserve.
    s.run(3 * test::kReloadClipSeconds);

    EXPECT_FALSE(s.controller->IsReloading) << "the clip's reload event ends the reload";
    EXPECT_EQ(gun.BulletsAmounts, 10);
    EXPECT_EQ(gun.TotalBullets, 15) << "one magazine taken from the reserve, not two";
}

// --- Picking up ---

// A gun lying on the "Weapon" layer 2 m in front of the camera, with a Weapon unless told otherwise.
eng::GameObject& dropGun(ActionsScene& s, int switchId, int cartridges, bool withWeapon = true) {
    eng::GameObject& dropped = s.box("Dropped Rifle", {0, 2, -2}, {0.3f, 0.3f, 0.3f}, {}, test::kWeaponLayer);
    if (withWeapon) {
        game::Weapon* weapon = dropped.addComponent<game::Weapon>();
        // Disabled like the guns in the hand, so it serves only as data for the pickup.
        weapon->setEnabled(false);
        weapon->WeaponName = "Dropped Rifle";
        weapon->WeaponSwitchID = switchId;
        weapon->BulletsAmounts = cartridges;
    }
    return dropped;
}

// The ground gun's WeaponSwitchID of 1 must pick slot 1 of the hand and leave slot 0 locked. Its 7
// cartridges go to the reserve, 20 + 7 = 27, not to the magazine.
TEST(ActionsPickup, UnlocksTheHandGunAndAddsTheCartridgesWithoutSelectingIt) {
    ActionsScene s;
    const std::vector<game::Weapon*> guns = s.carry({false, false});
    guns[1]->TotalBullets = 20;
    // A Ref can still be tested after the object is destroyed, where a plain pointer would dangle.
    const eng::Ref<eng::GameObject> dropped = &dropGun(s, 1, 7);

    // A yaw of 90 degrees turns the view to +X, while the gun lies ahead of the camera along +Z;
    // the identity rotation below brings it back into view.
    s.camera->transform().setRotation(eng::euler(0, 90, 0));
    s.frame();
    EXPECT_FALSE(s.controller->ToPickupWeapon) << "the camera looks away";
    s.camera->transform().setRotation(eng::Quat::identity());
    s.frame();
    EXPECT_TRUE(s.controller->ToPickupWeapon);

    s.tap("Interact");
    EXPECT_TRUE(guns[1]->Unlocked);
    EXPECT_EQ(guns[1]->TotalBullets, 27);
    EXPECT_FALSE(guns[0]->Unlocked);
    EXPECT_EQ(s.controller->WeaponID, -1);
    EXPECT_FALSE(guns[1]->gameObject().activeSelf());
    EXPECT_FALSE(dropped) << "the ground copy is gone";
}

struct BadPickupCase {
    const char* name;
    int gunsInHand;
    int switchId;
    bool withWeapon;
    const char* line;
};
void PrintTo(const BadPickupCase& c, std::ostream* os) { *os << c.name; }

class ActionsBadPickup : public testing::TestWithParam<BadPickupCase> {};

// The count must be exactly 1, although several frames pass, so the fault is reported for the
// press and not on every frame the gun is in view. Nothing may change either: the object stays on
// the ground and the guns stay locked.
TEST_P(ActionsBadPickup, LogsOneLineAndLeavesEverything) {
    const BadPickupCase& c = GetParam();
    ActionsScene s;
    const std::vector<game::Weapon*> guns = s.carry(std::vector<bool>(static_cast<size_t>(c.gunsInHand), false));
    const eng::Ref<eng::GameObject> dropped = &dropGun(s, c.switchId, 7, c.withWeapon);
    s.frame();
    s.tap("Interact");

    EXPECT_EQ(s.quiet.countContaining(c.line), 1);
    EXPECT_TRUE(dropped);
    for (const game::Weapon* gun : guns) EXPECT_FALSE(gun->Unlocked);
}

// With two guns the valid indices are 0 and 1, so 5 and -1 fall outside on either side. The comma
// ending the expected text keeps 5 from matching a longer number such as 50. In the last row the
// ID is unused, because no Weapon is added to carry it.
INSTANTIATE_TEST_SUITE_P(
    Faults, ActionsBadPickup,
    testing::Values(BadPickupCase{"no guns in the hand", 0, 1, true,
                                  "The Third Person Controller does not yet have any weapons registered to the ID:1 "
                                  "don't you forget to link any existing weapons within the hand of the third person "
                                  "controller with this ID?"},
                    BadPickupCase{"an index past the hand", 2, 5, true, "WeaponSwitchID 5,"},
                    BadPickupCase{"a negative index", 2, -1, true, "WeaponSwitchID -1,"},
                    BadPickupCase{"no Weapon on the object", 2, 0, false, "has no Weapon"}));

}  // namespace
