/*
 * Flies bullets against fake walls one step at a time, with no scene or game clock, and checks the
 * points, energies and directions that come out. A flight is set up by beginFlight and then driven
 * by stepFlight until it returns false, or run whole by preSimulate for the bullet-time check.
 * Walls answer the ray queries, and their surface settings decide between stopping, ricochet and
 * penetration. Drag fits and the random generator are shared by the whole process, so tests that
 * depend on them set them before flying.
 */
#include "sniper/ballistics/bullet_flight.h"

#include "ballistics_fakes.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

using game::BallisticSurfaceSettings;
using game::BulletPoint;
using game::PointHitType;

constexpr double kWallDistance = 10;

// A bullet that keeps its energy between hits: no drag, wind or spin drift.
game::BulletProperties steadyBullet(float massGrams, float speed) {
    game::BulletProperties bullet;
    bullet.m_massInMetric = massGrams;
    bullet.m_muzzleVelocityInMetric = speed;
    bullet.m_affectedByAirResistance = false;
    bullet.m_affectedByWind = false;
    bullet.m_affectedBySpinDrift = false;
    return bullet;
}

double muzzleEnergy(const game::BulletProperties& bullet) {
    // Mass() is in grams, so 0.001 turns it into kilograms and the result into joules: 0.5 * 800 *
    // 800 * 10 * 0.001 = 3,200 J.
    return 0.5 * bullet.MuzzleVelocity() * bullet.MuzzleVelocity() * bullet.Mass() * 0.001;
}

// Both thresholds are energies in joules. The consumption is a fraction from 0 to 1 despite the
// field's name, so 0.5 takes half of the energy. How often it is taken grows with the thickness:
// once for 0.3 m, three times for 1.2 m.
BallisticSurfaceSettings surface(bool penetrate, float toPenetrate, float consumption, bool ricochet, float toRicochet) {
    BallisticSurfaceSettings s;
    s.m_penetrationEnabled = penetrate;
    s.m_minEnergyToPenetrateInMetrics = toPenetrate;
    s.m_penetrationEnergyConsumptionPercent = consumption;
    s.m_ricochetEnabled = ricochet;
    s.m_minEnergyToRicochetInMetrics = toRicochet;
    return s;
}

// The flight is returned in its final state beside the points, so a test can also ask how long it
// lasted.
struct Shot {
    std::vector<BulletPoint> points;
    game::BulletFlight flight;
};

Shot fire(const game::BulletProperties& bullet, const game::RayQuery& range) {
    // Static, so that it still exists while the caller inspects the returned flight.
    static const game::EnvironmentProperties air;
    Shot shot{{}, game::beginFlight(bullet, air, game::Muzzle{}, 0)};
    game::FlightStep step;
    // A step yields at most one point, so the entry into a wall and the exit from it come from
    // separate calls. Steps through open air carry no point and are skipped, which leaves only
    // hits in the list.
    while (game::stepFlight(shot.flight, range, step)) {
        if (step.hasPoint) shot.points.push_back(step.point);
    }
    return shot;
}

struct SurfaceCase {
    const char* name;
    float massGrams;
    float speed;
    double thickness;
    // When set, the wall is added with no surface at all and the settings below are ignored.
    bool plainWall;
    BallisticSurfaceSettings settings;
    std::vector<PointHitType> expectedPoints;
    // An entry point still carries the energy from before the material, so a bullet that stays
    // inside is expected at 1.0. An exit point has paid for the way through: three halvings leave
    // 0.5 * 0.5 * 0.5 = 0.125. With a consumption of 0.9998125, 3,200 J shrink to 0.6 J, and with
    // 0.999875 to 0.4 J; the limit for leaving the material lies between these two.
    double energyLeft;  // the last point's energy as a fraction of the muzzle energy
};

void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class BallisticsSurfaces : public testing::TestWithParam<SurfaceCase> {
protected:
    void SetUp() override { test::useSourceDragFits(); }
    // Lives as long as the test, so a warning logged at any point of the flight fails the check
    // for an empty log at the end.
    eng::LogCapture capture;
};

// 8 g at 316.23 m/s carries 400 J; 10 g at 800 m/s carries 3,200 J.
const SurfaceCase kSurfaceCases[] = {
    {"400 J below the 500 J entry ricochets off 300 J and keeps half", 8, 316.228f, 0.3, false,
     surface(true, 500, 0.5f, true, 300), {PointHitType::Ricochet}, 0.5},
    {"400 J with penetration off ricochets", 8, 316.228f, 0.3, false, surface(false, 100, 0.5f, true, 300),
     {PointHitType::Ricochet}, 0.5},
    {"400 J below both stops at the surface", 8, 316.228f, 0.3, false, surface(true, 500, 0.5f, true, 500),
     {PointHitType::Normal}, 1.0},
    {"a surface that allows neither stops the bullet", 10, 800, 0.3, false, surface(false, 0, 0.5f, false, 0),
     {PointHitType::Normal}, 1.0},
    {"a plain wall stops the bullet", 10, 800, 0.3, true, {}, {PointHitType::Normal}, 1.0},
    {"0.3 m at 50 % costs half once", 10, 800, 0.3, false, surface(true, 500, 0.5f, true, 500),
     {PointHitType::PenetrationIn, PointHitType::PenetrationOut}, 0.5},
    {"1.2 m at 50 % costs half three times", 10, 800, 1.2, false, surface(true, 500, 0.5f, true, 500),
     {PointHitType::PenetrationIn, PointHitType::PenetrationOut}, 0.125},
    {"an exit with 0.6 J leaves the material", 10, 800, 0.3, false, surface(true, 500, 0.9998125f, true, 500),
     {PointHitType::PenetrationIn, PointHitType::PenetrationOut}, 0.6 / 3200},
    {"an exit with 0.4 J stays inside, without an exit point", 10, 800, 0.3, false,
     surface(true, 500, 0.999875f, true, 500), {PointHitType::PenetrationIn}, 1.0},
};

TEST_P(BallisticsSurfaces, HitsAndEnergyFollowTheSurface) {
    const SurfaceCase& c = GetParam();
    const game::BulletProperties bullet = steadyBullet(c.massGrams, c.speed);
    test::FakeRange range;
    range.add(kWallDistance, c.thickness, c.plainWall ? nullptr : &c.settings);
    const Shot shot = fire(bullet, range);

    std::vector<PointHitType> types;
    for (const BulletPoint& p : shot.points) types.push_back(p.m_hitType);
    ASSERT_EQ(types, c.expectedPoints);
    // The tolerance is relative: an expected 0.5 may be off by 0.0025. Tiny remainders come from
    // subtracting a fraction close to 1, which magnifies rounding, so they are given 2 %.
    const double relative = c.energyLeft < 0.01 ? 0.02 : 0.005;
    EXPECT_NEAR(shot.points.back().m_kineticEnergy / muzzleEnergy(bullet), c.energyLeft, c.energyLeft * relative);
    for (const BulletPoint& p : shot.points) EXPECT_EQ(p.m_hitTransform, range.walls[0].object);

    // A Normal hit ends the flight, and so does a bullet left inside the material.
    const bool stopped = types.back() == PointHitType::Normal || types.back() == PointHitType::PenetrationIn;
    if (stopped) {
        EXPECT_LT(shot.flight.flightTime, 0.1) << "the flight ends at the wall";
    } else {
        // The hit's step counts only the part flown against the lifetime, so one more step may follow.
        EXPECT_GE(shot.flight.flightTime, bullet.LifeTime() - 1e-9) << "the flight runs its lifetime";
        EXPECT_LE(shot.flight.flightTime, bullet.LifeTime() + bullet.StepTime());
    }
    EXPECT_TRUE(capture.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BallisticsSurfaces, testing::ValuesIn(kSurfaceCases));

TEST(BallisticsFlight, PenetrationExitRecordsTheEntryAsOriginAndTheFarFaceAsHit) {
    const game::BulletProperties bullet = steadyBullet(10, 800);
    const BallisticSurfaceSettings wood = surface(true, 500, 0.5f, true, 500);
    test::FakeRange range;
    range.add(kWallDistance, 1.2, &wood);
    const Shot shot = fire(bullet, range);
    ASSERT_EQ(shot.points.size(), 2u);
    const BulletPoint& in = shot.points[0];
    const BulletPoint& out = shot.points[1];
    EXPECT_NEAR(in.m_endPoint.z, kWallDistance, 1e-4);
    // Compared exactly: the exit must carry the very entry point that was recorded, not one worked
    // out again from the far side.
    EXPECT_EQ(out.m_origin, in.m_endPoint);
    EXPECT_NEAR(out.m_endPoint.z, kWallDistance + 1.2, 1e-4);
    EXPECT_EQ(out.m_hitNormal, eng::Vec3(0, 0, 1));
    EXPECT_GT(out.m_travelTime, in.m_travelTime);
}

// With a consumption of zero the material takes no energy, so any change of velocity comes from
// the deflection. The angles start at 5, so a draw can't leave the direction as it was. The factor
// 1.0001 allows for rounding in the rotation.
TEST(BallisticsFlight, ExitDeflectionFollowsTheSeedAndNeverSpeedsTheBulletUp) {
    const game::BulletProperties bullet = steadyBullet(10, 800);
    BallisticSurfaceSettings wood = surface(true, 500, 0.0f, true, 500);
    wood.m_penetrationDeflectionAngles = {5, 20};
    test::FakeRange range;
    range.add(kWallDistance, 0.3, &wood);
    eng::gameRandom().seed(21);
    const Shot first = fire(bullet, range);
    // Seeding again restarts the sequence; without it the second flight would draw later numbers
    // and leave at another angle.
    eng::gameRandom().seed(21);
    const Shot replay = fire(bullet, range);
    ASSERT_EQ(first.points.size(), 2u);
    const BulletPoint& out = first.points[1];
    EXPECT_EQ(out.m_velocity, replay.points[1].m_velocity);
    EXPECT_NE(out.m_velocity, first.points[0].m_velocity) << "deflected";
    EXPECT_LE(length(out.m_velocity), length(first.points[0].m_velocity) * 1.0001f);
}

TEST(BallisticsFlight, RicochetTurnsTheBulletBackOffTheWall) {
    const game::BulletProperties bullet = steadyBullet(8, 316.228f);
    const BallisticSurfaceSettings steel = surface(false, 0, 0.5f, true, 300);
    test::FakeRange range;
    range.add(kWallDistance, 0.3, &steel);
    static const game::EnvironmentProperties air;
    game::BulletFlight flight = game::beginFlight(bullet, air, game::Muzzle{}, 0);
    game::FlightStep step;
    // The body is empty on purpose: the loop stops at the first step with a point and leaves that
    // step and the flight as they were right after the hit.
    while (game::stepFlight(flight, range, step) && !step.hasPoint) {}
    ASSERT_EQ(step.point.m_hitType, PointHitType::Ricochet);
    // The bullet is set back 5 cm from the face, to 9.95 m, so that the next ray does not begin on
    // the surface it has just left.
    EXPECT_NEAR(flight.position.z, kWallDistance - 0.05, 1e-3);
    ASSERT_TRUE(game::stepFlight(flight, range, step));
    // Half the energy leaves 316 * 0.707, about 224 m/s, so a 0.01 s step goes back some 2.2 m.
    EXPECT_LT(step.end.z, step.origin.z - 2.0) << "flies back towards the muzzle";
}

// The outer wall fills 10 m to 30 m and the inner one 15 m to 16 m. Entry and exit are recorded
// for the outer wall alone; the inner one adds no points and is reported by a single warning.
TEST(BallisticsFlight, OverlappingPenetrableSurfacesWarnAndGiveNoHit) {
    eng::LogCapture capture;
    const game::BulletProperties bullet = steadyBullet(10, 800);
    const BallisticSurfaceSettings thin = surface(true, 100, 0.1f, false, 0);
    test::FakeRange range;
    range.add(kWallDistance, 20, &thin);
    range.add(kWallDistance + 5, 1, &thin);  // inside the first
    const Shot shot = fire(bullet, range);
    ASSERT_EQ(shot.points.size(), 2u);
    EXPECT_EQ(shot.points[0].m_hitType, PointHitType::PenetrationIn);
    EXPECT_EQ(shot.points[1].m_hitType, PointHitType::PenetrationOut);
    EXPECT_EQ(shot.points[1].m_hitTransform, range.walls[0].object);
    EXPECT_EQ(capture.countContaining("Edge case detected: Two penetrating surfaces overlap, make sure your "
                                      "penetratable objects are not within each other."),
              1);
}

// The scene tests have a type of the same name; the unnamed namespaces keep the two apart. The
// last field counts the points recorded after the one that holds the hit.
struct BulletTimeCase {
    const char* name;
    double targetDistance;
    bool active;
    bool penetrable;
    bool expectTarget;
    int stepsAfterTargetStep;
};

void PrintTo(const BulletTimeCase& c, std::ostream* os) { *os << c.name; }

class BallisticsBulletTimeCheck : public testing::TestWithParam<BulletTimeCase> {
protected:
    void SetUp() override { test::useSourceDragFits(); }
};

const BulletTimeCase kBulletTimeCases[] = {
    {"an active target at 120 m", 120, true, false, true, 0},
    {"an active target at 80 m is too near", 80, true, false, false, 0},
    {"an inactive target at 120 m", 120, false, false, false, 0},
    {"a penetrated target at 120 m gets five more steps", 120, true, true, true, 5},
};

TEST_P(BallisticsBulletTimeCheck, RecordsEveryStepAndFindsTheTargetBeyondTheMinimum) {
    const BulletTimeCase& c = GetParam();
    const game::BulletProperties bullet;
    const BallisticSurfaceSettings board = surface(true, 100, 0.1f, false, 0);
    test::FakeRange range;
    // The flag on the wall is what makes it an active target. The inactive case is the same wall
    // without it, and stops the bullet all the same.
    range.add(c.targetDistance, 0.05, c.penetrable ? &board : nullptr).bulletTimeTarget = c.active;
    const game::EnvironmentProperties air;
    // The last two arguments turn on the search for a target and set its minimum distance: 120 m
    // passes the 90 m limit, 80 m does not.
    game::BulletFlight flight = game::beginFlight(bullet, air, game::Muzzle{}, 0, true, 90);
    std::vector<BulletPoint> path;
    game::preSimulate(flight, range, path);

    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(flight.targetFound, c.expectTarget);
    std::size_t hitIndex = 0;
    while (hitIndex < path.size() && path[hitIndex].m_hitType == PointHitType::None) ++hitIndex;
    ASSERT_LT(hitIndex, path.size());
    EXPECT_NEAR(path[hitIndex].m_endPoint.z, c.targetDistance, 1e-3);
    // The path holds one point for each step, including those through open air, unlike the list
    // made by fire(). If the hit is at index 25, a plain wall ends the path at 26 points, and a
    // penetrated target ends it at 31.
    EXPECT_EQ(path.size(), hitIndex + 1 + static_cast<std::size_t>(c.stepsAfterTargetStep));
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The mark begins with the hit point itself, not with the one after it, and is absent
        // throughout when no target was accepted.
        EXPECT_EQ(path[i].m_isPointAfterTargetHit, c.expectTarget && i >= hitIndex) << "point " << i;
    }
    if (c.expectTarget) {
        EXPECT_EQ(flight.target, range.walls[0].object);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, BallisticsBulletTimeCheck, testing::ValuesIn(kBulletTimeCases));

TEST(BallisticsFlight, ALevelShotFliesItsLifetimeInStepsAndThenStops) {
    test::useSourceDragFits();
    const game::BulletProperties bullet;
    const game::EnvironmentProperties air;
    const test::FakeRange openSky;
    game::BulletFlight flight = game::beginFlight(bullet, air, game::Muzzle{}, 0);
    game::FlightStep step;
    int steps = 0;
    while (game::stepFlight(flight, openSky, step)) ++steps;
    // The count is exact, so a rounding error in the summed flight time that let one more step
    // through would fail here.
    EXPECT_EQ(steps, 300);
    EXPECT_TRUE(flight.finished);
    // A value no real step can have: if it is still there after the call, a finished flight has
    // returned false without writing to the step.
    step.dt = -1;
    EXPECT_FALSE(game::stepFlight(flight, openSky, step));
    EXPECT_EQ(step.dt, -1);
}

struct AimCase {
    const char* name;
    // A negative x turns the muzzle up, so its sign is the opposite of the elevation's.
    eng::Vec3 euler;  // muzzle rotation, degrees
    double elevationDegrees;
    game::Vec3d forward;
    game::Vec3d right;  // not normalised: it shrinks with the elevation
};

void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class BallisticsAim : public testing::TestWithParam<AimCase> {};

const AimCase kAimCases[] = {
    {"level", {0, 0, 0}, 0, {0, 0, 1}, {1, 0, 0}},
    {"ten degrees up", {-10, 0, 0}, 10, {0, 0, 1}, {0.984808, 0, 0}},
    {"ten degrees down", {10, 0, 0}, -10, {0, 0, 1}, {0.984808, 0, 0}},
    {"up and turned right", {-30, 90, 0}, 30, {1, 0, 0}, {0, 0, -0.866025}},
};

// The velocity is held in the firing frame, with y up and z downrange, so turning the muzzle
// sideways changes forward and right but not the velocity. For 30 degrees up and 90 to the right,
// y is 250 and z about 433, while forward becomes the world's x axis. Forward stays level because
// the elevation is already in the velocity, and right has the length of its cosine, 0.866. The
// position is kept in world coordinates.
TEST_P(BallisticsAim, TheMuzzleGivesTheFiringFrameAndTheElevation) {
    const AimCase& c = GetParam();
    const game::BulletProperties bullet;
    const game::EnvironmentProperties air;
    const game::Muzzle muzzle = game::muzzleFrom({1, 2, 3}, eng::euler(c.euler));
    const game::BulletFlight flight = game::beginFlight(bullet, air, muzzle, 0);
    const double rad = c.elevationDegrees * 0.017453292;
    EXPECT_NEAR(flight.velocity.x, 0, 1e-9);
    EXPECT_NEAR(flight.velocity.y, 500 * std::sin(rad), 1e-2);
    EXPECT_NEAR(flight.velocity.z, 500 * std::cos(rad), 1e-2);
    EXPECT_NEAR(distance(flight.forward, c.forward), 0, 1e-5);
    EXPECT_NEAR(distance(flight.right, c.right), 0, 1e-5);
    EXPECT_EQ(flight.position, game::Vec3d(1, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(Muzzles, BallisticsAim, testing::ValuesIn(kAimCases));

}  // namespace
