// The camera rig's slow motion: the time scale and the physics step move together, wear off in real
// time, snap back on the timed DisableSlowmotion, and never end a pause.
#include <gtest/gtest.h>

#include "camera_rig_scene.h"

namespace {

constexpr float kNormalStep = 0.02f;

TEST(CameraRigSlowMotion, DeathSlowMotionClimbsAQuarterPerRealSecondThenSnapsBackAtOnePointSixScaled) {
    test::CameraRigScene scene;
    scene.frame();
    // What the player's death does with the rig.
    scene.rig->SlowDownFactor = 0.1f;
    scene.rig->SlowDownLenght = 4;
    eng::Time::setTimeScale(0.1f);
    eng::Time::setFixedDeltaTime(0.1f * kNormalStep);
    scene.rig->invoke("DisableSlowmotion", 1.6f);

    scene.run(1);
    EXPECT_NEAR(eng::Time::timeScale(), 0.35f, 1e-3f);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.1f * kNormalStep);  // the recovery leaves the step alone

    // Scaled time 0.1 t + 0.125 t^2 reaches 1.6 s after 3.2 real seconds, when the scale is near 0.9.
    double realSeconds = 1;
    while (eng::Time::timeScale() < 1 && realSeconds < 5) {
        scene.frame();
        realSeconds += test::CameraRigScene::kFrame;
    }
    EXPECT_NEAR(realSeconds, 3.2, 0.05);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(eng::Time::fixedDeltaTime(), kNormalStep);
    EXPECT_EQ(scene.rig->SlowDownFactor, 1.0f);
    EXPECT_EQ(scene.rig->SlowDownLenght, 1.0f);
}

TEST(CameraRigSlowMotion, DoSlowMotionSetsScaleAndStepAndSnapsBackAfterFortyPercent) {
    test::CameraRigScene scene;
    scene.rig->EnableSlowmotion = false;  // no recovery: only the timed snap-back
    scene.frame();
    scene.rig->DoSlowMotion(0.1f, 5);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.1f * kNormalStep);
    EXPECT_FLOAT_EQ(scene.rig->SlowDownLenght, 5);
    scene.run(19.5);  // 1.95 scaled seconds
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.1f);
    scene.run(1);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(eng::Time::fixedDeltaTime(), kNormalStep);
}

TEST(CameraRigSlowMotion, RecoveryNeverEndsAPauseAndZeroLengthRecoversAtOnce) {
    test::CameraRigScene scene;
    scene.frame();
    eng::Time::setTimeScale(0);  // the HUD's pause
    scene.run(3);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);

    scene.rig->SlowDownLenght = 0;
    eng::Time::setTimeScale(0.2f);
    scene.frame();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST(CameraRigSlowMotion, DebugKeyLSlowsToATenthOnRelease) {
    test::CameraRigScene scene;
    scene.frame();
    scene.key(eng::KeyCode::L, true);
    scene.frame();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);  // nothing on the press
    scene.key(eng::KeyCode::L, false);
    scene.frame();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.1f * kNormalStep);
    EXPECT_FLOAT_EQ(scene.rig->SlowDownLenght, 10);

    scene.rig->EnableSlowmotion = false;  // and the key does nothing while slow motion is off
    eng::Time::setTimeScale(1);
    scene.key(eng::KeyCode::L, true);
    scene.frame();
    scene.key(eng::KeyCode::L, false);
    scene.frame();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

}  // namespace
