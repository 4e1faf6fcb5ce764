// Which way the player faces: armed toward the camera's heading (strafing), unarmed toward where it
// moves; and the lean into turns.
#include <gtest/gtest.h>

#include <ostream>

#include "locomotion_scene.h"

namespace {

using test::LocomotionScene;

// The two heading rules are run through one test body. `facing` is a world direction with no
// height, so the expected heading is level whatever the camera's pitch.
struct FacingCase {
    const char* name;
    bool armed;
    float cameraYaw;
    float input[2];  // horizontal, vertical
    eng::Vec3 facing;
};
// GoogleTest finds this overload through the namespace of the type and uses it to show the case by
// name in failure messages; without it the struct would be printed as raw bytes.
void PrintTo(const FacingCase& c, std::ostream* os) { *os << c.name; }

class LocomotionFacing : public testing::TestWithParam<FacingCase> {};

TEST_P(LocomotionFacing, ArmedFacesTheCameraHeadingUnarmedTheMovement) {
    const FacingCase& c = GetParam();
    LocomotionScene s;
    // The 20 degree pitch is there to catch a heading that takes over the camera's tilt: the
    // expected directions are level, and only the yaw may count.
    s.camera->transform().setRotation(eng::euler(20, c.cameraYaw, 0));
    s.frame();
    if (c.armed) s.arm();
    LocomotionScene::move(c.input[0], c.input[1]);
    s.run(3);
    EXPECT_LT(eng::angle(s.player->transform().forward(), c.facing), 3);
    if (c.armed) {  // strafing: the path follows the stick relative to the camera
        // With the camera at yaw 90 and input (-1, 0), the turned stick is (0, 0, 1): the player
        // must travel along +Z while it goes on facing +X.
        const eng::Vec3 stick = eng::euler(0, c.cameraYaw, 0) * eng::Vec3{c.input[0], 0, c.input[1]};
        // The feet position itself serves as the direction travelled, which holds only while the
        // player starts at the horizontal origin. Height is dropped so that it can't add to the
        // angle.
        EXPECT_LT(eng::angle(eng::Vec3{s.feet().x, 0, s.feet().z}, stick), 3);
    }
}

// At yaw 0 the camera's heading and world forward are the same, so the first two armed cases can't
// tell them apart; the last one, at yaw 90, does.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocomotionFacing,
    testing::Values(FacingCase{"UnarmedRightTurnsRight", false, 0, {1, 0}, {1, 0, 0}},
                    FacingCase{"UnarmedBackTurnsAround", false, 0, {0, -1}, {0, 0, -1}},
                    FacingCase{"UnarmedForwardFollowsTheCamera", false, 90, {0, 1}, {1, 0, 0}},
                    FacingCase{"ArmedSidewaysKeepsTheCameraHeading", true, 0, {1, 0}, {0, 0, 1}},
                    FacingCase{"ArmedBackwardKeepsTheCameraHeading", true, 0, {0, -1}, {0, 0, 1}},
                    FacingCase{"ArmedTurnedCameraLeftStrafe", true, 90, {-1, 0}, {1, 0, 0}}),
    [](const testing::TestParamInfo<FacingCase>& info) { return std::string(info.param.name); });

struct LeanCase {
    const char* name;
    float turnInput;  // horizontal input after walking straight
    bool inclination;
    // Also picks the checks: 0 demands an exact zero, while 1 and -1 demand a lean to that side.
    int sign;  // of the lean just after the turn starts
};
void PrintTo(const LeanCase& c, std::ostream* os) { *os << c.name; }

class LocomotionLean : public testing::TestWithParam<LeanCase> {};

TEST_P(LocomotionLean, ATurnLeansTowardHalfAQuarterTurnAndSettlesWhenStraight) {
    const LeanCase& c = GetParam();
    LocomotionScene s;
    s.controller->BodyInclination = c.inclination;
    s.frame();
    LocomotionScene::move(0, 1);
    s.run(1);
    EXPECT_NEAR(s.controller->BodyRotation, 0, 1e-3f) << "walking straight";

    // The input swings from straight ahead to one side in a single frame, so the body is still far
    // from its new heading when the lean is read.
    LocomotionScene::move(c.turnInput, 0);  // a quarter turn
    s.frame();
    const float first = s.controller->BodyRotation;
    // Exact equality: the animator parameter must carry this frame's value, not a smoothed or late
    // copy.
    EXPECT_EQ(s.animator->getFloat("bodyrotation"), first);
    if (c.sign == 0) {
        EXPECT_EQ(first, 0);
    } else {
        // Multiplying by the sign lets one range serve both sides: a left lean of -0.03 times -1
        // gives 0.03. With sign 0 the product could never pass the lower bound, hence the separate
        // branch.
        EXPECT_GT(first * c.sign, 0.01f) << "90 degrees leans toward 0.5";
        EXPECT_LT(first * c.sign, 0.05f) << "by a frame's share of the rate";
    }
    s.run(3);
    EXPECT_NEAR(s.controller->BodyRotation, 0, 0.02f) << "within 10 degrees of the heading it settles";
}

INSTANTIATE_TEST_SUITE_P(Turns, LocomotionLean,
                         testing::Values(LeanCase{"RightLeansPositive", 1, true, 1},
                                         LeanCase{"LeftLeansNegative", -1, true, -1},
                                         LeanCase{"OffNeverLeans", 1, false, 0}),
                         [](const testing::TestParamInfo<LeanCase>& info) { return std::string(info.param.name); });

}  // namespace
