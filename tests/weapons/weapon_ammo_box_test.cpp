// Ammunition boxes: which weapon in hand a box refills, and whether the box stays.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/third_person_controller.h"
#include "weapon_range.h"
#include "weapons/ammo_box.h"

namespace {

// Calls a box's trigger handler directly with the capsule of an entering body, then compares the
// weapon's reserve and the box's removal with a table of cases. Each case builds its own range, so
// no reserve carries over from one to the next. A box that stays is entered a second time to show
// that its effect repeats.
struct BoxCase {
    std::string name;
    int boxWeapon;     // the box's WeaponSwitchID
    bool armed;        // the player holds the weapon with WeaponSwitchID 1
    std::string tag;   // of the body entering the box
    int expectGain;    // per entry
    bool expectStays;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class AmmoBoxRules : public testing::TestWithParam<BoxCase> {};

TEST_P(AmmoBoxRules, EntryRefillsTheWeaponInHandWhenTheBoxFitsIt) {
    const BoxCase& c = GetParam();
    test::WeaponRange range;
    game::Weapon& weapon = *range.weapon;
    weapon.WeaponSwitchID = 1;
    // Taken before the entry, so the cases state gains and do not depend on the weapon's default
    // reserve.
    const int reserve = weapon.TotalBullets;

    eng::GameObject& body = range.world.createObject("Player");
    body.setTag(c.tag);
    body.addComponent<eng::Rigidbody>();
    auto* capsule = body.addComponent<eng::CapsuleCollider>();
    auto* player = body.addComponent<game::ThirdPersonController>();
    player->IsArmed = c.armed;
    if (c.armed) player->WeaponInUse = &weapon;

    eng::GameObject& boxObject = range.world.createObject("Ammo Box");
    auto* box = boxObject.addComponent<game::AmmoBox>();
    box->WeaponSwitchID = c.boxWeapon;

    box->onTriggerEnter(*capsule);
    EXPECT_EQ(weapon.TotalBullets, reserve + c.expectGain);
    EXPECT_EQ(boxObject.removed(), !c.expectStays);
    // A used-up box is already removed, so only a lasting one is entered twice; with a gain of 32
    // the reserve then stands 64 above its start.
    if (!c.expectStays) return;
    box->onTriggerEnter(*capsule);  // walking in again
    EXPECT_EQ(weapon.TotalBullets, reserve + 2 * c.expectGain);
}

// A boxWeapon of -1 fits whatever weapon is in hand. The gain of 32 comes from the box's own
// default, as the test sets no amount.
INSTANTIATE_TEST_SUITE_P(Cases, AmmoBoxRules,
                         testing::Values(BoxCase{"FitsTheWeaponAndIsUsedUp", 1, true, "Player", 32, false},
                                         BoxCase{"AnyWeaponRefillsOnEveryEntry", -1, true, "Player", 32, true},
                                         BoxCase{"OtherWeaponDoesNothingAndStays", 2, true, "Player", 0, true},
                                         BoxCase{"UnarmedPlayerTakesNothing", -1, false, "Player", 0, true},
                                         BoxCase{"OnlyThePlayerCounts", 1, true, "Untagged", 0, true}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

}  // namespace
