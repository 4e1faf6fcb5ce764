// The game's own stability, spin-drift and wind formulas (tuned into the rifles, not textbook
// ballistics): figures worked out by hand for the default bullet in standard air.
#include "sniper/ballistics/ballistics_utility.h"
#include "sniper/ballistics/conversion_constants.h"

#include <gtest/gtest.h>

namespace {

using game::BallisticsUtility;

TEST(BallisticsFormulas, StabilityOfTheDefaultBulletInStandardAir) {
    const double sg = BallisticsUtility::GetStability(29.69, 9, 254, 16, 500, 101.325, 25);
    EXPECT_NEAR(sg, 0.011511008280789044, 1e-15);
    // A zero second argument, or a zero air pressure on the next check, must give exactly 0 and
    // not an infinity or NaN.
    EXPECT_EQ(BallisticsUtility::GetStability(29.69, 0, 254, 16, 500, 101.325, 25), 0.0);
    EXPECT_EQ(BallisticsUtility::GetStability(29.69, 9, 254, 16, 500, 0, 25), 0.0);
}

TEST(BallisticsFormulas, SpinDriftIsTheStepsShareOfTheDriftCurve) {
    const double sg = 0.011511008280789044;
    game::Vec3d previous{0, 0.5, -0.5};
    // The previous drift is passed in and updated by the call. In y and z the result is its
    // negative times the 0.01 step: -0.5 * 0.01 = -0.005 and 0.5 * 0.01 = 0.005.
    const game::Vec3d first = BallisticsUtility::GetSpinDrift(previous, sg, 0.01, 0.01);
    EXPECT_NEAR(first.x, 8.164461330673972e-05, 1e-17);
    EXPECT_NEAR(first.y, -0.005, 1e-15);
    EXPECT_NEAR(first.z, 0.005, 1e-15);
    const game::Vec3d second = BallisticsUtility::GetSpinDrift(previous, sg, 0.01, 0.02);
    EXPECT_NEAR(second.x, 9.215557061651742e-05, 1e-17);
    EXPECT_EQ(previous.y, 0.0);
    EXPECT_EQ(previous.z, 0.0);
}

TEST(BallisticsFormulas, WindGravityAndEnergy) {
    const game::Vec3d wind = BallisticsUtility::GetWindVector({10, 0, -20}, 0.01);
    // 10 * 0.01 * 0.0277778 = 0.00277778. The tolerance is tight enough that an exact 1/36 in
    // place of the rounded factor would fail.
    EXPECT_NEAR(wind.x, 0.00277778, 1e-12);
    EXPECT_NEAR(wind.z, -0.00555556, 1e-12);
    EXPECT_EQ(BallisticsUtility::GetGravity(-9.81, 0.01), game::Vec3d(0, -9.81 * 0.01, 0));
    // The speed is 500 and the mass is in grams: 0.5 * 0.016 * 500 * 500 = 2000.
    EXPECT_DOUBLE_EQ(BallisticsUtility::GetKineticEnergy({0, 300, 400}, 16), 2000.0);
}

TEST(BallisticsFormulas, EnergyUpdateNeverSpeedsTheBulletUp) {
    game::Vec3d velocity{0, 300, 400};
    double energy = 2000;
    // A quarter of the energy means half the speed, 500 to 250, with the direction kept: y / z
    // stays 300 / 400 = 0.75.
    BallisticsUtility::UpdateKEAndVelocity(velocity, energy, 16, 500);
    EXPECT_NEAR(length(velocity), 250, 1e-9);
    EXPECT_NEAR(velocity.y / velocity.z, 0.75, 1e-12);
    EXPECT_NEAR(energy, 500, 1e-9);
    // Asking for more energy than the bullet has leaves the speed at 250.
    BallisticsUtility::UpdateKEAndVelocity(velocity, energy, 16, 5000);
    EXPECT_NEAR(length(velocity), 250, 1e-9);
    // Zero energy must give an exact zero vector, with no division by a vanishing speed showing up
    // as NaN.
    BallisticsUtility::UpdateKEAndVelocity(velocity, energy, 16, 0);
    EXPECT_EQ(velocity, game::Vec3d{});
    EXPECT_EQ(energy, 0.0);
}

TEST(BallisticsFormulas, TemperatureConversionsRoundTrip) {
    EXPECT_FLOAT_EQ(game::ConversionConstants::CelciusToFahrenheit(25), 77);
    // -40 is the point where both scales read the same.
    EXPECT_FLOAT_EQ(game::ConversionConstants::FahrenheitToCelcius(-40), -40);
    EXPECT_FLOAT_EQ(game::ConversionConstants::FahrenheitToCelcius(game::ConversionConstants::CelciusToFahrenheit(37)), 37);
}

}  // namespace
