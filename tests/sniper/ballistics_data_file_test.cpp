/*
 * Checks the text form of the ballistics data, where each row holds a field name and its value.
 * Parsing gives a bullet or environment object that starts from defaults; good rows change it and
 * bad rows are skipped with a logged line. The first two tests parse rows held in memory, the
 * other two read the range files in the source tree. The last one also loads the JSON assets and
 * compares field by field, so the two forms of the data have to be changed together.
 */
#include "sniper/ballistics/ballistics_data_file.h"

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/scene/asset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BallisticsDataFile, BulletRowsApplyAndBadRowsAreSkippedWithTheirLine) {
    eng::LogCapture capture;
    const game::BulletProperties bullet = game::parseBulletProperties(
        "# a test round\n"
        "m_dragModel\tG7\n"
        "m_muzzleVelocityInMetric\t790\n"
        "m_affectedByWind false\n"
        "m_massInMetric\t-3\n"         // line 5: must be above 0
        "m_ballisticCoef\t0.2 0.3\n"   // line 6: one number only
        "m_dragModel\tG3\n"            // line 7: no such model
        "m_affectedBySpinDrift\tyes\n" // line 8: not a flag
        "m_calibre\t7.62\n",           // line 9: unknown field
        "test.bullet");
    EXPECT_EQ(bullet.DragModel(), game::DragGModel::G7);
    EXPECT_EQ(bullet.MuzzleVelocity(), 790.0);
    EXPECT_FALSE(bullet.UseWind());
    // The refused rows leave the defaults, 16 for the mass and 0.295 for the coefficient. The
    // first number of "0.2 0.3" is not taken on its own.
    EXPECT_EQ(bullet.Mass(), 16.0);
    EXPECT_FLOAT_EQ(static_cast<float>(bullet.BallisticCoefficient()), 0.295f);
    EXPECT_TRUE(bullet.UseSpinDrift());
    EXPECT_EQ(capture.countContaining("row skipped"), 5);
    for (const char* line : {"test.bullet line 5", "line 6", "line 7", "line 8", "line 9"}) {
        EXPECT_TRUE(capture.contains(line)) << line;
    }
}

TEST(BallisticsDataFile, EnvironmentReadsTheWindVector) {
    eng::LogCapture capture;
    const game::EnvironmentProperties air = game::parseEnvironmentProperties(
        "m_windSpeedInMetric\t10 -2 0.5\n"
        "m_temperatureInMetric\t-5\n"
        "m_airPressureInMetric\t0\n"       // must be above 0
        "m_windSpeedInMetric\t10 2\n",     // three numbers
        "test.environment");
    // The second wind row has two numbers and is dropped whole, so the first row's vector stays.
    // The temperature may be negative, while a pressure of 0 is refused and keeps its default.
    EXPECT_EQ(air.m_windSpeedInMetric, eng::Vec3(10, -2, 0.5f));
    EXPECT_EQ(air.m_temperatureInMetric, -5.0f);
    EXPECT_EQ(air.m_airPressureInMetric, 101.325f);
    EXPECT_EQ(capture.countContaining("row skipped"), 2);
}

TEST(BallisticsDataFile, TheShippedRangeFilesReadCleanly) {
    eng::LogCapture capture;
    const std::string folder = std::string(METRO_SOURCE_DIR) + "/assets/ballistics/";
    const auto bulletText = eng::readFileText(folder + "range-rifle.bullet");
    const auto airText = eng::readFileText(folder + "range-crosswind.environment");
    ASSERT_TRUE(bulletText && airText);
    const game::BulletProperties rifle = game::parseBulletProperties(*bulletText, "range-rifle.bullet");
    game::parseEnvironmentProperties(*airText, "range-crosswind.environment");
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(rifle.DragModel(), game::DragGModel::G7);
    EXPECT_NEAR(rifle.MuzzleVelocity(), 790, 10);
}

// The range card is read against the same round and air the firing range scene flies.
TEST(BallisticsDataFile, TheRangeFilesMatchTheFiringRangeSceneAssets) {
    const std::string savedRoot = eng::assetRoot();
    eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
    const auto sceneRifle = eng::Asset<game::BulletProperties>::load("ballistics/range_rifle.json");
    const auto sceneAir = eng::Asset<game::EnvironmentProperties>::load("ballistics/range_air.json");
    // The root is needed just for the two relative loads above, and it goes back before the first
    // assertion that can leave the test.
    eng::setAssetRoot(savedRoot);
    ASSERT_TRUE(sceneRifle && sceneAir);
    const std::string folder = std::string(METRO_SOURCE_DIR) + "/assets/ballistics/";
    const game::BulletProperties card =
        game::parseBulletProperties(*eng::readFileText(folder + "range-rifle.bullet"), "range-rifle.bullet");
    const game::EnvironmentProperties cardAir = game::parseEnvironmentProperties(
        *eng::readFileText(folder + "range-crosswind.environment"), "range-crosswind.environment");

    // Exact equality, for the floating-point fields too: both forms must hold the very same
    // numbers.
    EXPECT_EQ(card.DragModel(), sceneRifle->DragModel());
    EXPECT_EQ(card.LifeTime(), sceneRifle->LifeTime());
    EXPECT_EQ(card.MuzzleVelocity(), sceneRifle->MuzzleVelocity());
    EXPECT_EQ(card.Mass(), sceneRifle->Mass());
    EXPECT_EQ(card.Diameter(), sceneRifle->Diameter());
    EXPECT_EQ(card.Length(), sceneRifle->Length());
    EXPECT_EQ(card.BarrelTwist(), sceneRifle->BarrelTwist());
    EXPECT_EQ(card.BallisticCoefficient(), sceneRifle->BallisticCoefficient());
    EXPECT_EQ(cardAir.m_gravityInMetric, sceneAir->m_gravityInMetric);
    EXPECT_EQ(cardAir.m_airPressureInMetric, sceneAir->m_airPressureInMetric);
    EXPECT_EQ(cardAir.m_temperatureInMetric, sceneAir->m_temperatureInMetric);
    EXPECT_EQ(cardAir.m_windSpeedInMetric, sceneAir->m_windSpeedInMetric);
}

}  // namespace
