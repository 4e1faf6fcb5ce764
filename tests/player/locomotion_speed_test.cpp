// How fast the player moves: the walking and running speeds armed and unarmed, run held with no
// movement, when movement counts as moving, and that the frame rate does not change distance or jump.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "locomotion_scene.h"

namespace {

using test::LocomotionScene;

// Leaves out y, so falling or settling on the floor does not count as walking speed.
float horizontalSpeed(eng::Vec3 v) { return std::hypot(v.x, v.z); }

struct SpeedCase {
    const char* name;
    bool armed;
    bool run;
    // Armed and unarmed walking share 1.5, but running armed reaches only 3 against 4.5 unarmed.
    float metresPerSecond;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class LocomotionSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(LocomotionSpeed, SettlesAtTheTargetSpeedOnLevelGround) {
    const SpeedCase& c = GetParam();
    LocomotionScene s;
    // The start has to run before `arm`, because it puts weapons away and deselects them.
    s.frame();
    if (c.armed) s.arm();
    LocomotionScene::move(0, 1);
    LocomotionScene::button("Run", c.run);
    // Long enough for the speed blend to settle, since the check allows only 0.05 m/s of error.
    s.run(3);
    EXPECT_NEAR(horizontalSpeed(s.velocity()), c.metresPerSecond, 0.05f);
    EXPECT_GT(s.feet().z, 0) << "forwards, along the camera's heading";
    EXPECT_EQ(s.animator->getBool("running"), c.run);
}

INSTANTIATE_TEST_SUITE_P(Modes, LocomotionSpeed,
                         testing::Values(SpeedCase{"UnarmedWalk", false, false, 1.5f},
                                         SpeedCase{"UnarmedRun", false, true, 4.5f},
                                         SpeedCase{"ArmedWalk", true, false, 1.5f},
                                         SpeedCase{"ArmedRun", true, true, 3}),
                         [](const testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST(LocomotionRun, HeldWithoutMovementKeepsRunningShownButTheSpeedDies) {
    LocomotionScene s;
    s.frame();
    LocomotionScene::move(0, 1);
    s.run(1);
    // Makes sure there was speed to lose before the input is dropped.
    ASSERT_GT(s.controller->VelocityMultiplier, 0.4f);
    LocomotionScene::move(0, 0);
    LocomotionScene::button("Run", true);
    s.run(1.5);
    EXPECT_TRUE(s.animator->getBool("running"));
    EXPECT_LT(s.controller->VelocityMultiplier, 0.01f);
    EXPECT_LT(horizontalSpeed(s.velocity()), 0.05f);
    // Called directly so that the flag is read right after a physics step; after a whole frame it
    // could already have been set again from the held button.
    s.controller->fixedUpdate();
    EXPECT_FALSE(s.controller->IsRunning) << "standing still resets it in every physics step";
}

// Movement counts from outside +-0.01 and stops only at exactly zero on both axes.
struct MovingCase {
    const char* name;
    // Sets the state that a tiny input must preserve: {0, 1} leaves the character moving, {0, 0}
    // leaves it at rest.
    float before[2];  // horizontal, vertical held for a while first
    float now[2];
    bool moving;
};
void PrintTo(const MovingCase& c, std::ostream* os) { *os << c.name; }

class LocomotionMoving : public testing::TestWithParam<MovingCase> {};

// The same size of input gives opposite results depending on history: 0.005 is inside the
// threshold but not zero, so it keeps moving true after a walk and false from rest. 0.02 is over
// the threshold and starts movement by itself.
TEST_P(LocomotionMoving, SmallInputKeepsTheLastStateAndOnlyZeroStops) {
    const MovingCase& c = GetParam();
    LocomotionScene s;
    s.frame();
    LocomotionScene::move(c.before[0], c.before[1]);
    s.run(0.3);
    LocomotionScene::move(c.now[0], c.now[1]);
    s.run(0.3);
    EXPECT_EQ(s.controller->IsMoving, c.moving);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LocomotionMoving,
    testing::Values(MovingCase{"TinyAfterMovingKeepsMoving", {0, 1}, {0, 0.005f}, true},
                    MovingCase{"TinySidewaysAfterMovingKeepsMoving", {1, 0}, {-0.005f, 0}, true},
                    MovingCase{"ZeroAfterMovingStops", {0, 1}, {0, 0}, false},
                    MovingCase{"TinyFromRestStaysStill", {0, 0}, {0.005f, 0.005f}, false},
                    MovingCase{"JustOverTheThresholdMoves", {0, 0}, {0.02f, 0}, true}),
    [](const testing::TestParamInfo<MovingCase>& info) { return std::string(info.param.name); });

// A walk forward, then to the right of the camera, then a jump; where it ends and how high it jumped.
struct Outing {
    eng::Vec3 end;
    float jump = 0;
};
// Runs the whole outing in its own scene with frames of `dt` seconds. The durations are in
// seconds, so a different `dt` changes the number of frames and not the simulated time.
Outing walkAndJump(double dt) {
    LocomotionScene s;
    s.run(0.2, dt);
    LocomotionScene::move(0, 1);
    s.run(2, dt);
    LocomotionScene::move(1, 0);
    s.run(2, dt);
    LocomotionScene::move(0, 0);
    // Lets the character come to rest, so the jump starts from standing.
    s.run(1, dt);
    // The end position is taken before the jump, which keeps the two results independent.
    Outing o{s.feet()};
    o.jump = s.jumpPeak(-1, dt);
    return o;
}

TEST(LocomotionFrameRate, WalkingAndJumpingComeOutTheSameAt30And60Fps) {
    const Outing at60 = walkAndJump(1.0 / 60);
    const Outing at30 = walkAndJump(1.0 / 30);
    // Two characters that never moved would also agree, so the distance is checked first. Two
    // seconds at 1.5 m/s give at most 3 m, and 2.5 leaves room for speeding up.
    ASSERT_GT(at60.end.z, 2.5f);
    ASSERT_GT(at60.end.x, 1.5f);
    EXPECT_LT(eng::distance(at60.end, at30.end), 0.1f) << "at 60 fps (" << at60.end.x << ", " << at60.end.z
                                                       << "), at 30 (" << at30.end.x << ", " << at30.end.z << ")";
    EXPECT_NEAR(at30.jump, at60.jump, 0.03f);
}

}  // namespace
