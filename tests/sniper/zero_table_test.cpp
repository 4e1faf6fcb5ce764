/*
 * Checks the trajectory records that a bullet computes for a distance, the zero angles taken from
 * them, and the list of zero distances a scope steps through. A record is flown for a target
 * distance and a zero distance, where 0 means a level shot without zeroing, and is either stored
 * on the bullet or, when asked for as dynamic, returned without being kept. ActivateBullet has to
 * fill in the zero angles before a flight that uses them. The bullet is new for each test, so its
 * stored records start out empty.
 */
#include "sniper/ballistics/bullet_flight.h"
#include "sniper/ballistics/bullet_properties.h"
#include "sniper/ballistics/zero_distances.h"

#include "ballistics_fakes.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

// Negative because y points up; the calls take gravity with its sign.
constexpr double kGravity = -9.81;

class BallisticsZeroTable : public testing::Test {
protected:
    void SetUp() override { test::useSourceDragFits(); }

    game::BulletProperties bullet;  // the default: 500 m/s, G1, BC 0.295
    eng::LogCapture capture;
};

TEST_F(BallisticsZeroTable, DefaultBulletZeroedAt100MetresIsBackOnTheLineOfAimThere) {
    const float distances[] = {100};
    game::ActivateBullet(bullet, distances, kGravity);
    ASSERT_TRUE(bullet.IsZeroCalculated());
    // Negative angles raise the barrel. Without drag the bullet needs 0.2 s and drops 0.5 * 9.81 *
    // 0.04 = 0.196 m, about 0.11 degrees at 100 m; drag lengthens the flight and brings it to
    // 0.13.
    EXPECT_NEAR(bullet.GetZeroAngleAtDistance(100), -0.13, 0.01);

    const game::BulletTrajectoryInfo atZero = bullet.CalculateTrajectoryForDistance(100, 100, true, kGravity);
    EXPECT_NEAR(atZero.m_position.y, 0.0, 0.01);
    EXPECT_GT(bullet.CalculateTrajectoryForDistance(50, 100, true, kGravity).m_position.y, 0.03);

    // A real level shot rises above the line of aim and comes back down through it about 100 m out.
    const test::FakeRange openSky;
    const game::EnvironmentProperties air;
    game::BulletFlight flight = game::beginFlight(bullet, air, game::Muzzle{}, 100);
    game::FlightStep step;
    double crossing = 0;
    bool wasAbove = false;
    // If the flight ends without coming back down, crossing stays 0 and the check after the loop
    // fails.
    while (crossing == 0 && game::stepFlight(flight, openSky, step)) {
        if (step.end.y > 0) wasAbove = true;
        // The start must not count as the crossing, so the bullet has to have been above the line
        // first. The end of the step is taken, slightly past the true crossing, which the 5 m
        // tolerance allows for.
        if (wasAbove && step.end.y <= 0) crossing = step.end.z;
    }
    EXPECT_NEAR(crossing, 100, 5);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(BallisticsZeroTable, BallisticCoefficientOfExactlyOneFliesAsInVacuum) {
    bullet.m_ballisticCoef = 1.0f;
    const auto withCoefficientOne = bullet.CalculateTrajectoryForDistance(600, 0, true, kGravity);
    bullet.m_affectedByAirResistance = false;
    const auto vacuum = bullet.CalculateTrajectoryForDistance(600, 0, true, kGravity);
    EXPECT_EQ(withCoefficientOne.m_position, vacuum.m_position);
    EXPECT_EQ(withCoefficientOne.m_time, vacuum.m_time);
    // Drag has to be switched on again, or the 0.999 bullet would fly as in vacuum too. The vacuum
    // flight takes 600 / 500 = 1.2 s.
    bullet.m_affectedByAirResistance = true;
    bullet.m_ballisticCoef = 0.999f;
    EXPECT_GT(bullet.CalculateTrajectoryForDistance(600, 0, true, kGravity).m_time, vacuum.m_time + 0.1);
}

TEST_F(BallisticsZeroTable, CachedRecordsAreReusedAndDynamicOnesAreNotKept) {
    const auto first = bullet.CalculateTrajectoryForDistance(300, 0, false, kGravity);
    ASSERT_EQ(bullet.m_calculatedTrajectoryInfo.size(), 1u);
    // Changing the bullet does not discard its stored records, so a new muzzle velocity shows only
    // in a dynamic calculation.
    bullet.m_muzzleVelocityInMetric = 900;  // a cached record answers without flying again
    EXPECT_EQ(bullet.CalculateTrajectoryForDistance(300, 0, false, kGravity).m_time, first.m_time);
    EXPECT_LT(bullet.CalculateTrajectoryForDistance(300, 0, true, kGravity).m_time, first.m_time);
    EXPECT_EQ(bullet.m_calculatedTrajectoryInfo.size(), 1u);
}

TEST_F(BallisticsZeroTable, ZeroAngleComesOnlyFromRecordsFlownWithoutAZeroDistance) {
    const float distances[] = {100};
    game::ActivateBullet(bullet, distances, kGravity);
    // A scope mark at 200 m flown with the 100 m zero: it carries no angle of its own.
    bullet.CalculateTrajectoryForDistance(200, 100, false, kGravity);
    // 0 here means that no angle is known for 200 m, not that the barrel needs no raising.
    EXPECT_EQ(bullet.GetZeroAngleAtDistance(200), 0.0);
    bullet.CalculateTrajectoryForDistance(200, 0, false, kGravity);
    EXPECT_NEAR(bullet.GetZeroAngleAtDistance(200), -0.29, 0.02);
    // One record from ActivateBullet and two for 200 m: the same distance with another zero
    // distance is a record of its own.
    EXPECT_EQ(bullet.m_calculatedTrajectoryInfo.size(), 3u);
}

struct WeakBulletCase {
    const char* name;
    float muzzleVelocity;
    float lifeTime;
    double distance;
    double expectedAngle;
};

void PrintTo(const WeakBulletCase& c, std::ostream* os) { *os << c.name; }

// The base fixture is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BallisticsWeakBullet : public BallisticsZeroTable, public testing::WithParamInterface<WeakBulletCase> {};

// A bullet that never gets there is stopped after its lifetime's worth of steps, once, with a
// warning, and its angle stays a real angle even when it has dropped farther than it has flown.
const WeakBulletCase kWeakBullets[] = {
    {"range levels off short of the distance", 60, 3, 1000, -14.48},
    {"drops farther than it flies", 1, 3, 1000, -90},
    {"no lifetime at all", 500, 0, 100, 0},
};

TEST_P(BallisticsWeakBullet, ZeroTableLoopIsCappedAtItsLifetime) {
    const WeakBulletCase& c = GetParam();
    bullet.m_muzzleVelocityInMetric = c.muzzleVelocity;
    bullet.m_lifeTime = c.lifeTime;
    const auto record = bullet.CalculateTrajectoryForDistance(c.distance, 0, false, kGravity);
    // The time ends at the lifetime, not at an arrival: at 1 m/s for 3 s the bullet gets about 3 m
    // far and falls 0.5 * 9.81 * 9 = 44 m, and its angle stops at -90.
    EXPECT_NEAR(record.m_time, c.lifeTime, 1e-9);
    // One warning per calculation, not one per step; a lifetime of 0 gives it as well.
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(capture.contains("cannot reach"));
    EXPECT_TRUE(std::isfinite(record.m_calculatedZeroAngle));
    EXPECT_NEAR(record.m_calculatedZeroAngle, c.expectedAngle, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, BallisticsWeakBullet, testing::ValuesIn(kWeakBullets));

struct CycleCase {
    const char* name;
    std::vector<float> distances;
    int startIndex;
    bool up;
    int expectedIndex;
    bool expectedChange;
};

void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

class BallisticsZeroCycling : public testing::TestWithParam<CycleCase> {};

const CycleCase kCycles[] = {
    {"up in the middle", {100, 200, 300}, 1, true, 2, true},
    {"up at the last entry", {100, 200, 300}, 2, true, 2, false},
    {"down in the middle", {100, 200, 300}, 1, false, 0, true},
    {"down at the first entry", {100, 200, 300}, 0, false, 0, false},
    {"up with a single entry", {100}, 0, true, 0, false},
    {"up with no entries", {}, 0, true, 0, false},
    {"down with no entries", {}, 0, false, 0, false},
};

TEST_P(BallisticsZeroCycling, MovesWithinTheListAndTellsWhetherItChanged) {
    const CycleCase& c = GetParam();
    game::ZeroDistances zero{c.distances, c.startIndex};
    // The list does not wrap around: at either end the index stays put and the call returns false.
    EXPECT_EQ(c.up ? zero.CycleZeroDistanceUp() : zero.CycleZeroDistanceDown(), c.expectedChange);
    EXPECT_EQ(zero.m_currentZeroDistanceIndex, c.expectedIndex);
}

INSTANTIATE_TEST_SUITE_P(Ends, BallisticsZeroCycling, testing::ValuesIn(kCycles));

TEST(BallisticsZeroDistances, AnEmptyListGivesZeroWithAnError) {
    eng::LogCapture capture;
    game::ZeroDistances zero;
    EXPECT_EQ(zero.CurrentZeroDistance(), 0.0f);
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1);
    zero.m_zeroDistances = {100, 200};
    zero.m_currentZeroDistanceIndex = 1;
    EXPECT_EQ(zero.CurrentZeroDistance(), 200.0f);
    // Still the one error from the empty list: reading a valid index adds none.
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1);
}

}  // namespace
