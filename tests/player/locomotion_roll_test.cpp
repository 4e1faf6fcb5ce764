// The roll (started by its trigger, carried by the clip's events) and the locomotion lock.
#include <gtest/gtest.h>

#include "locomotion_scene.h"

namespace {

using test::LocomotionScene;

TEST(LocomotionRoll, TheRollClipPushesTheCharacterForwardUntilItsEnd) {
    LocomotionScene s;
    s.run(0.3);
    s.tap("Roll");
    // Leaves time for the blend into the clip and for its event at 0.05 s.
    s.run(0.1);
    ASSERT_TRUE(s.controller->IsRolling) << "the clip's roll event";
    EXPECT_FALSE(s.controller->CanMove);
    EXPECT_FALSE(s.controller->InverseKinematics);
    // Measured from inside the roll, so the start-up does not count; 0.4 s later the clip is still
    // short of its end event at 0.75 s.
    const float z = s.feet().z;
    s.run(0.4);
    EXPECT_NEAR(s.feet().z - z, 4 * 0.4f, 0.15f) << "4 m/s along its own forward";
    // Passes that end event, which gives movement and inverse kinematics back.
    s.run(0.5);
    EXPECT_FALSE(s.controller->IsRolling);
    EXPECT_TRUE(s.controller->CanMove);
    EXPECT_TRUE(s.controller->InverseKinematics);
}

TEST(LocomotionLock, ALockForATimeStopsTheCharacterThenLetsItGo) {
    LocomotionScene s;
    s.frame();
    s.arm();
    LocomotionScene::move(0, 1);
    s.run(1);
    ASSERT_GT(s.controller->IsArmedWeight, 0.9f);
    s.controller->DisableLocomotionForTime(0.5f);
    s.run(0.3);
    EXPECT_TRUE(s.controller->DisableAllMove);
    EXPECT_EQ(s.controller->VerticalY, 0) << "input is not read while locked";
    EXPECT_LT(s.controller->VelocityMultiplier, 0.01f);
    // Layer 1 is the armed layer: the lock hides it although the character still holds the weapon.
    EXPECT_EQ(s.animator->layerWeight(1), 0);
    // The forward axis was never released, so once the 0.5 s are over the speed recovers without
    // new input.
    s.run(0.8);
    EXPECT_FALSE(s.controller->DisableAllMove);
    EXPECT_GT(s.controller->VelocityMultiplier, 0.4f);
}

}  // namespace
