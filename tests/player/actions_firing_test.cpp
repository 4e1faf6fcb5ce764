// Firing the weapon in hand: the hands must grip it first, a semi-automatic also fires on a quick second
// tap before its fire-rate timer allows, and a bolt-action pulls its bolt after a shot.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/anim/animator.h"
#include "platform/scene/object.h"
#include "player/third_person_controller.h"
#include "weapons/weapon.h"

#include "actions_scene.h"

namespace {

using test::ActionsScene;

constexpr float kFireRate = 0.3f;

// A live gun in hand (a muzzle, no bullet template: a shot only spends a cartridge), its first frame run.
game::Weapon& armWithLiveGun(ActionsScene& s, game::WeaponFireMode mode) {
    game::Weapon& gun = *s.carry({true})[0];
    gun.setEnabled(true);
    gun.FireMode = mode;
    gun.Fire_Rate = kFireRate;
    gun.GenerateProceduralAnimation = false;
    gun.Shoot_Position = &s.world.createObject("Muzzle", &gun.transform());
    s.frame();
    s.controller->SwitchWeapons(game::ThirdPersonController::SwitchDirection::Forward);
    s.frame();  // the gun starts
    gun.MyCamera = s.camera;
    return gun;
}

TEST(ActionsFiring, NoShotUntilTheHandsGripTheWeapon) {
    ActionsScene s;
    game::Weapon& gun = armWithLiveGun(s, game::WeaponFireMode::Auto);
    ActionsScene::button("Fire1", true);
    s.frame();
    s.frame();
    EXPECT_LE(s.controller->WeightIK, 0.7f);
    EXPECT_EQ(gun.BulletsAmounts, 10) << "the hands are still reaching for the gun";
    s.run(0.3);
    EXPECT_LT(gun.BulletsAmounts, 10);
}

struct TapCase {
    const char* name;
    game::WeaponFireMode mode;
    float gap;  // seconds between the two taps
    int shots;
    bool pullsBolt;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class ActionsFiringTaps : public testing::TestWithParam<TapCase> {};

TEST_P(ActionsFiringTaps, TwoTapsFireAsTheModeAllows) {
    const TapCase& c = GetParam();
    ActionsScene s;
    game::Weapon& gun = armWithLiveGun(s, c.mode);
    s.run(0.5);
    ASSERT_GT(s.controller->WeightIK, 0.7f);
    ASSERT_TRUE(gun.CanShoot);

    const int gapFrames = static_cast<int>(std::lround(c.gap / ActionsScene::kFrame));
    for (int frame = 0; frame <= gapFrames; ++frame) {
        ActionsScene::button("Fire1", frame == 0 || frame == gapFrames);
        s.frame();
    }
    EXPECT_EQ(10 - gun.BulletsAmounts, c.shots);
    EXPECT_EQ(s.animator->getBool("pullbolt"), c.pullsBolt);
}

using Mode = game::WeaponFireMode;
INSTANTIATE_TEST_SUITE_P(
    Modes, ActionsFiringTaps,
    testing::Values(TapCase{"automatic, second tap inside the fire rate", Mode::Auto, 0.15f, 1, false},
                    TapCase{"automatic, second tap after the fire rate", Mode::Auto, 0.4f, 2, false},
                    TapCase{"semi-automatic, quick second tap", Mode::SemiAuto, 0.15f, 2, false},
                    TapCase{"semi-automatic, second tap too quick", Mode::SemiAuto, 0.05f, 1, false},
                    TapCase{"bolt action", Mode::BoltAction, 0.15f, 1, true}));

}  // namespace
