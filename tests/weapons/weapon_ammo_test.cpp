// Magazine, reserve and spread of a weapon: what shots and reloads leave in the magazine and the
// reserve, the fire-rate timer under a held trigger, and the spread's recovery.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "weapon_range.h"

namespace {

using game::WeaponFireMode;

// Drives a weapon on a fresh range in three ways and reads its counters back. The table cases call
// Shot() and Reload() directly with no frame between, which leaves out the passing of time. The
// fire-rate test pulls the trigger once per frame and notes when the magazine drops, and the decay
// test fires a burst and then only lets frames pass. Frames matter because both the rate timer and
// the spread's recovery advance with them.
struct AmmoCase {
    std::string name;
    WeaponFireMode mode;
    int magazine, reserve;  // at the start
    int shots;
    bool reload;            // after the shots
    int expectMagazine, expectReserve;
    int expectBullets;      // bullets spawned
    float expectSpread;     // spread added, in units of LossOfAccuracyPerShot
};

void PrintTo(const AmmoCase& c, std::ostream* os) { *os << c.name; }

class WeaponAmmo : public testing::TestWithParam<AmmoCase> {};

TEST_P(WeaponAmmo, ShotsAndReloadLeaveTheMagazineReserveBulletsAndSpread) {
    const AmmoCase& c = GetParam();
    test::WeaponRange range;
    game::Weapon& weapon = *range.weapon;
    weapon.FireMode = c.mode;
    weapon.BulletsAmounts = c.magazine;
    weapon.TotalBullets = c.reserve;
    weapon.LossOfAccuracyPerShot = 0.25f;
    weapon.ShotErrorProbability = 0;
    // Every call is expected to fire although no time passes, so the wait between shots does not
    // hold back Shot() itself. No frame runs either, so none of the added spread has recovered
    // when it is checked.
    for (int i = 0; i < c.shots; ++i) weapon.Shot();
    if (c.reload) weapon.Reload();
    EXPECT_EQ(weapon.BulletsAmounts, c.expectMagazine);
    EXPECT_EQ(weapon.TotalBullets, c.expectReserve);
    EXPECT_EQ(range.bullets().size(), static_cast<size_t>(c.expectBullets));
    EXPECT_NEAR(weapon.ShotErrorProbability, c.expectSpread * 0.25f, 1e-4f);
}

// A reload swaps the magazine instead of topping it up: 3 left with 150 in reserve becomes 10 and
// 140, not 10 and 143. With only 6 in reserve, the 4 left give way to those 6. One shotgun shot
// spends one round but adds 30 units of spread over its six bullets, here 30 x 0.25 = 7.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponAmmo,
    testing::Values(AmmoCase{"TenShotsEmptyTheMagazine", WeaponFireMode::Auto, 10, 150, 10, false, 0, 150, 10, 10},
                    AmmoCase{"ReloadWithThreeLeft", WeaponFireMode::Auto, 3, 150, 0, true, 10, 140, 0, 0},
                    AmmoCase{"ReloadFromASmallReserve", WeaponFireMode::Auto, 4, 6, 0, true, 6, 0, 0, 0},
                    AmmoCase{"FullMagazineTakesNothing", WeaponFireMode::Auto, 10, 150, 0, true, 10, 150, 0, 0},
                    AmmoCase{"EmptyReserveKeepsTheMagazine", WeaponFireMode::Auto, 4, 0, 0, true, 4, 0, 0, 0},
                    AmmoCase{"ShotgunSpendsOneFiresSix", WeaponFireMode::Shotgun, 10, 150, 1, false, 9, 150, 6, 30}),
    [](const testing::TestParamInfo<AmmoCase>& info) { return info.param.name; });

// A held trigger fires once per Fire_Rate until the magazine is empty; then nothing until a reload.
TEST(WeaponFireRate, HeldTriggerFiresOncePerFireRateUntilEmptyThenAfterAReload) {
    test::WeaponRange range;
    game::Weapon& weapon = *range.weapon;
    std::vector<double> shotTimes;
    // Pulls the trigger before each frame and recognises a shot by the magazine's drop, so the
    // time stored is that of the pull. shotTimes keeps growing over repeated calls.
    const auto holdTrigger = [&](double seconds) {
        for (double t = 0; t < seconds; t += test::WeaponRange::kFrame) {
            const int before = weapon.BulletsAmounts;
            weapon.PullTrigger();
            if (weapon.BulletsAmounts < before) shotTimes.push_back(eng::Time::time());
            range.frames(1);
        }
    };
    holdTrigger(5);
    ASSERT_EQ(shotTimes.size(), 10u);
    for (size_t i = 1; i < shotTimes.size(); ++i) {
        const double gap = shotTimes[i] - shotTimes[i - 1];
        // The trigger is polled once per frame, so a shot can come late by a frame or so but not
        // early; the 1e-4 only absorbs rounding.
        EXPECT_GE(gap, weapon.Fire_Rate - 1e-4) << i;
        EXPECT_LE(gap, weapon.Fire_Rate + 2 * test::WeaponRange::kFrame) << i;
    }
    EXPECT_EQ(weapon.BulletsAmounts, 0);
    EXPECT_FALSE(weapon.CanShoot);

    // The refill takes ten rounds and leaves 140 in reserve. The half second that follows has room
    // for one more shot, the eleventh.
    weapon.Reload();
    holdTrigger(0.5);
    EXPECT_EQ(shotTimes.size(), 11u);
    EXPECT_EQ(weapon.TotalBullets, 140);
}

struct DecayCase {
    std::string name;
    float precision;
    double seconds;
};

void PrintTo(const DecayCase& c, std::ostream* os) { *os << c.name; }

class WeaponSpreadDecay : public testing::TestWithParam<DecayCase> {};

// The spread recovers by approach(spread, 0, Precision x dt) each frame: close to exp(-Precision x t).
TEST_P(WeaponSpreadDecay, SpreadFallsTowardZeroAtPrecision) {
    const DecayCase& c = GetParam();
    test::WeaponRange range;
    game::Weapon& weapon = *range.weapon;
    weapon.Precision = c.precision;
    weapon.LossOfAccuracyPerShot = 0.1f;
    // Five shots at 0.1 each add up to 0.5, with no frame between them to let the spread recover.
    for (int i = 0; i < 5; ++i) weapon.Shot();
    const float burst = weapon.ShotErrorProbability;
    ASSERT_NEAR(burst, 0.5f, 1e-5f);
    float previous = burst;
    for (double t = 0; t < c.seconds; t += test::WeaponRange::kFrame) {
        range.frames(1);
        EXPECT_LE(weapon.ShotErrorProbability, previous);
        EXPECT_GE(weapon.ShotErrorProbability, 0);
        previous = weapon.ShotErrorProbability;
    }
    // With precision 0.5 over 2 s this is 0.5 x exp(-1), about 0.184. The tolerance of 0.005
    // covers the difference between frame steps and the smooth curve. With precision 0 the factor
    // is 1 and the burst must remain whole.
    const double expected = burst * std::exp(-c.precision * c.seconds);
    EXPECT_NEAR(weapon.ShotErrorProbability, expected, 0.01 * burst);
}

INSTANTIATE_TEST_SUITE_P(Cases, WeaponSpreadDecay,
                         testing::Values(DecayCase{"DefaultPrecisionOverTwoSeconds", 0.5f, 2},
                                         DecayCase{"NoPrecisionKeepsTheSpread", 0, 1}),
                         [](const testing::TestParamInfo<DecayCase>& info) { return info.param.name; });

}  // namespace
