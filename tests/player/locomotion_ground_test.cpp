// The player against the ground: the jump lock-out, sliding on steep slopes, climbing steps and slowing
// down in front of a wall, on small scenes built in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "locomotion_scene.h"

namespace {

using test::LocomotionScene;

// Runs the same jump in two fresh scenes that differ only in the second press, so any gap between
// the peaks comes from that press.
TEST(LocomotionJump, ASecondPressWithinTheLockOutDoesNotJumpAgain) {
    LocomotionScene once;
    once.run(0.5);
    const float single = once.jumpPeak();
    // Without this guard the comparison below would also pass if neither character jumped at all.
    ASSERT_GT(single, 0.3f) << "the jump leaves the ground";

    LocomotionScene twice;
    twice.run(0.5);
    // At 0.25 s the feet are well within the ground box's reach; only the lock-out keeps it from counting.
    EXPECT_NEAR(twice.jumpPeak(15), single, 1e-3f);
}

TEST(LocomotionJump, GroundIsIgnoredUntilTheLockOutEnds) {
    LocomotionScene s;
    s.run(0.5);
    s.button("Jump", true);
    s.frame();
    // Takes effect in the next run, so Jump is down for a single frame and cannot start another
    // jump later.
    s.button("Jump", false);
    EXPECT_TRUE(s.controller->IsJumping);
    EXPECT_FALSE(s.controller->IsGrounded);
    // 27 frames at 60 fps, so with the frame of the press this is about 0.47 s into the jump,
    // still inside the lock-out.
    s.run(0.45);
    EXPECT_TRUE(s.controller->IsJumping);
    EXPECT_FALSE(s.controller->IsGrounded) << "the ground box reaches a metre below the feet";
    // Six more frames bring it to about 0.57 s. Together the two checks pin the end of the
    // lock-out between those times.
    s.run(0.1);
    EXPECT_FALSE(s.controller->IsJumping);
    EXPECT_TRUE(s.controller->IsGrounded);
}

struct SlopeCase {
    const char* name;
    float degrees;
    bool slides;
};
void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

class LocomotionSlope : public testing::TestWithParam<SlopeCase> {};

// A slab through the origin, tilted about Z; the player stands on it at the origin.
void tiltedGround(LocomotionScene& s, float degrees) {
    // On one side the tilted slab dips below the floor's top at y = 0, so an active floor would
    // catch the character there and stop the slide.
    s.world.find("Floor")->setActive(false);
    const eng::Quat tilt = eng::euler(0, 0, degrees);
    // The centre is moved half the slab's thickness along its own tilted down direction, which
    // makes the top face pass through the origin at whatever angle is given.
    s.box("Slope", tilt * eng::Vec3{0, -0.5f, 0}, {40, 1, 40}, {0, 0, degrees});
    const float r = test::kPlayerRadius;
    // On a tilted plane the centre of the round end sits r / cos(angle) above the surface,
    // measured vertically, and the feet are r below that centre. At 50 degrees this is 0.25 /
    // 0.643 - 0.25, about 0.14 m; on level ground it would be 0.
    const float lift = r / std::cos(degrees * 3.14159265f / 180) - r;  // the capsule's round end on the slab
    s.place({0, lift + 0.01f, 0});
}

TEST_P(LocomotionSlope, SteepGroundArmsTheSlideThenGravityBuildsItEachStep) {
    const SlopeCase& c = GetParam();
    LocomotionScene s;
    tiltedGround(s, c.degrees);
    // Frames as long as the fixed step let the loop look at the controller about once per physics
    // step, so it can catch the arming step before any speed builds up.
    const float step = eng::Time::fixedDeltaTime();
    const float g = s.physics.gravity().y;

    double armedAt = -1;
    for (int frame = 0; frame < 40; ++frame) {
        s.frame(step);
        // Only the first sliding frame is recorded; `armedAt` stays negative until then.
        if (armedAt < 0 && s.controller->IsSliding) {
            armedAt = eng::Time::fixedTime();
            EXPECT_EQ(s.controller->SlidingVelocity, 0) << "the arming step adds no speed";
        }
    }
    EXPECT_NEAR(s.controller->GroundAngle, c.degrees, 0.5f);
    ASSERT_EQ(s.controller->IsSliding, c.slides);
    if (!c.slides) return;
    // Counted from the physics clock rather than from frames, and rounded because the time
    // difference is not an exact multiple of the step.
    const double stepsSinceArming = std::round((eng::Time::fixedTime() - armedAt) / step);
    // `g` is the y component of gravity and points down, so the expected value is negative. Ten
    // steps after arming it would be 10 * g * step.
    EXPECT_NEAR(s.controller->SlidingVelocity, g * step * stepsSinceArming, 1e-3f);
    EXPECT_LT(s.feet().y, -0.5f) << "it went down the slope";
}

INSTANTIATE_TEST_SUITE_P(Slopes, LocomotionSlope,
                         testing::Values(SlopeCase{"Fifty", 50, true}, SlopeCase{"Forty", 40, false}),
                         [](const testing::TestParamInfo<SlopeCase>& info) { return std::string(info.param.name); });

struct StepCase {
    const char* name;
    float height;
    bool correction;
    bool climbs;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class LocomotionStep : public testing::TestWithParam<StepCase> {};

TEST_P(LocomotionStep, WalkingIntoALedgeLiftsTheCharacterOntoItWhenItIsLowEnough) {
    const StepCase& c = GetParam();
    LocomotionScene s;
    // The box is centred at half its height, so its top lies at `height`; 6.5 less half the depth
    // of 10 gives the front edge.
    s.box("Step", {0, c.height / 2, 6.5f}, {4, c.height, 10});  // front edge at z = 1.5
    s.controller->EnableStepCorrection = c.correction;
    s.frame();
    LocomotionScene::move(0, 1);
    s.run(3);
    if (c.climbs) {
        EXPECT_NEAR(s.feet().y, c.height, 0.1f);
        // The edge at 1.5 plus the capsule's radius of 0.25 is 1.75, so beyond 1.8 the whole body
        // is over the step.
        EXPECT_GT(s.feet().z, 1.8f);
    } else {
        EXPECT_LT(s.feet().y, 0.1f);
        EXPECT_LT(s.feet().z, 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, LocomotionStep,
                         testing::Values(StepCase{"KerbClimbed", 0.3f, true, true},
                                         StepCase{"KerbWithoutStepCorrection", 0.3f, false, false},
                                         StepCase{"WaistHighStaysAWall", 0.7f, true, false}),
                         [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

struct WallCase {
    const char* name;
    // The wall is 0.5 thick, so adding 0.25 to this for its centre puts the near face exactly at
    // this distance.
    float distance;  // from the feet to the wall's face
    bool slowed;
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class LocomotionWall : public testing::TestWithParam<WallCase> {};

TEST_P(LocomotionWall, AWallCloseAheadHoldsTheSpeedDownWhileInputContinues) {
    const WallCase& c = GetParam();
    LocomotionScene s;
    s.box("Wall", {0, 1.5f, c.distance + 0.25f}, {4, 3, 0.5f}, {}, test::kWallsLayer);
    s.frame();
    LocomotionScene::move(0, 1);
    // Short enough that the far wall stays far: at the walking speed of 1.5 m/s the character
    // covers at most 0.9 m of the 4.
    s.run(0.6);
    EXPECT_EQ(s.controller->WallInFront, c.slowed);
    if (c.slowed) {
        EXPECT_LT(s.controller->VelocityMultiplier, 0.05f);
        // The capsule would touch the near wall with its feet at 0.25, so this shows it was held
        // back before contact.
        EXPECT_LT(s.feet().z, 0.2f);
    } else {
        EXPECT_GT(s.controller->VelocityMultiplier, 0.45f);
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, LocomotionWall,
                         testing::Values(WallCase{"HalfAMetreAhead", 0.5f, true}, WallCase{"FourMetresAhead", 4, false}),
                         [](const testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

}  // namespace
