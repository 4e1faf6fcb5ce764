// The camera rig's look step: pitch limits and free yaw, aiming sensitivity, frame-rate independence, the
// look preferences, recoil kicks and the driving swing-behind.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_rig_scene.h"
#include "platform/math/quat.h"
#include "player/look_settings.h"
#include "vehicles/vehicle.h"

namespace {

// Degrees per frame for one unit of mouse look: 100 x (1/60 s) x RotationSpeed 5.
constexpr float kDegreesPerUnit = 100.0f / 60 * 5;

// The scene hands the rig only a target height, so the player, spine and camera references checked
// here are ones the rig found for itself by the end of its first frame. Heading and field of view
// are therefore set before that frame runs.
TEST(CameraRigStart, TakesTheFirstPlayerItsHeadingAndTheCamera) {
    test::CameraRigScene scene;
    scene.player->transform().setRotation(eng::euler({0, 30, 0}));
    scene.camera->fieldOfView = 55;
    scene.frame();
    EXPECT_EQ(scene.rig->PlayerTarget.get(), scene.player);
    EXPECT_EQ(scene.rig->SpineTarget.get(), scene.spine);
    EXPECT_EQ(scene.rig->mCamera.get(), scene.camera);
    EXPECT_NEAR(scene.rig->rotY, 30, 1e-3f);
    EXPECT_FLOAT_EQ(scene.rig->StartCameraFOV, 55);
    EXPECT_LE(scene.camera->nearClipPlane, 0.03f);
    EXPECT_EQ(eng::Time::targetFrameRate(), scene.rig->FPS_Limit);
}

TEST(CameraRigLook, PitchStaysWithinLimitsWhileYawRunsFree) {
    test::CameraRigScene scene;
    scene.frame();
    struct Push {
        const char* name;
        float mouseY;
        float pitchLimit;
    };
    const Push pushes[] = {{"looking up", 30, -80}, {"looking down", -30, 80}};
    // The player faces +Z at the start, so the rig's yaw begins at 0 and this running total can be
    // compared with it directly.
    float yaw = 0;
    for (const Push& p : pushes) {
        SCOPED_TRACE(p.name);
        // 30 units of pitch is 250 degrees a frame, so even the swing from -80 to 80 reaches its
        // limit within one frame.
        scene.look(6, p.mouseY);
        scene.run(2);
        // Two seconds are 120 frames of 50 degrees each: 6000 degrees after the first push, 12000
        // after the second. The tolerance below grows with the total because float rounding does
        // too.
        yaw += 120 * 6 * kDegreesPerUnit;
        EXPECT_FLOAT_EQ(scene.rig->rotxtarget, p.pitchLimit);
        EXPECT_NEAR(scene.rig->rotX, p.pitchLimit, 1e-3f);
        EXPECT_NEAR(scene.rig->rotY, yaw, yaw * 1e-5f);  // thousands of degrees, never wrapped
        const eng::Vec3 forward = scene.rig->transform().forward();
        // Positive pitch looks down, hence the minus sign: at -80 the forward vector's y is about
        // +0.98.
        EXPECT_NEAR(forward.y, -std::sin(p.pitchLimit * eng::mathf::kDeg2Rad), 1e-3f);
    }
}

TEST(CameraRigLook, AimingHalvesTheSensitivity) {
    for (const bool aiming : {false, true}) {
        SCOPED_TRACE(aiming ? "aiming" : "not aiming");
        test::CameraRigScene scene;
        scene.player->IsAiming = aiming;
        scene.frame();  // the rig takes the aiming framing after its first frame
        scene.look(1, 0);
        scene.frame();
        EXPECT_NEAR(scene.rig->rotY, (aiming ? 0.5f : 1.0f) * kDegreesPerUnit, 1e-4f);
    }
}

// Look input is an amount per frame, so ten frames must turn 10 x 0.5 x 8.33 = 41.7 degrees
// however long they last. Scaling by the real frame time would give twice that at 30 frames a
// second.
TEST(CameraRigLook, MouseDeltasTurnTheSameAtAnyFrameRate) {
    for (const double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        SCOPED_TRACE(dt);
        test::CameraRigScene scene;
        scene.frame(dt);
        scene.look(0.5f, 0);
        for (int i = 0; i < 10; ++i) scene.frame(dt);
        EXPECT_NEAR(scene.rig->rotY, 10 * 0.5f * kDegreesPerUnit, 1e-3f);
    }
}

TEST(CameraRigLook, SensitivityAndInvertComeFromThePreferenceStore) {
    struct Case {
        const char* name;
        float sensitivity;
        int invert;
        float yaw, pitchTarget;
        bool warns;
    };
    const Case cases[] = {
        {"defaults", 1, 0, kDegreesPerUnit, -kDegreesPerUnit, false},
        {"double sensitivity", 2, 0, 2 * kDegreesPerUnit, -2 * kDegreesPerUnit, false},
        {"inverted pitch", 1, 1, kDegreesPerUnit, kDegreesPerUnit, false},
        {"a negative sensitivity reads as 1", -3, 0, kDegreesPerUnit, -kDegreesPerUnit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CameraRigScene scene;
        // Written after the scene is built, because its constructor opens a fresh store, and
        // before the first frame, whose look step is the one measured.
        eng::prefs().setFloat(game::kLookSensitivityKey, c.sensitivity);
        eng::prefs().setInt(game::kInvertLookKey, c.invert);
        scene.look(1, 1);
        scene.frame();
        EXPECT_NEAR(scene.rig->rotY, c.yaw, 1e-4f);
        // The target is checked rather than rotX, which only eases towards it and would still lag
        // after one frame.
        EXPECT_NEAR(scene.rig->rotxtarget, c.pitchTarget, 1e-4f);
        EXPECT_EQ(scene.quiet.contains("LookSensitivity"), c.warns);
    }
}

TEST(CameraRigLook, RecoilKickOnPitchFadesBackToTheTarget) {
    for (const bool shakes : {true, false}) {
        SCOPED_TRACE(shakes ? "shake on" : "shake off");
        test::CameraRigScene scene;
        scene.rig->CameraShakeWhenShooting = shakes;
        scene.frame();
        // The kick moves rotX alone and leaves rotxtarget at 0, which is why the view returns by
        // itself: 2 degrees, then 2 x 0.4 = 0.8 after one frame.
        scene.rig->Shake(4);  // 0.5 x 4 = 2 degrees
        EXPECT_FLOAT_EQ(scene.rig->rotX, shakes ? 2.0f : 0.0f);
        scene.frame();  // 30 x 0.02 s: 60 % of the gap per frame
        EXPECT_NEAR(scene.rig->rotX, shakes ? 0.8f : 0.0f, 1e-5f);
        scene.run(0.25);
        EXPECT_NEAR(scene.rig->rotX, 0, 1e-4f);
        EXPECT_FLOAT_EQ(scene.rig->rotxtarget, 0);
    }
}

TEST(CameraRigLook, DrivingViewSwingsBehindAfterThreeIdleSecondsUntilALookInput) {
    test::CameraRigScene scene;
    eng::GameObject& car = scene.world.createObject("Car");
    car.transform().setRotation(eng::euler({0, 90, 0}));
    scene.player->VehicleInArea = car.addComponent<game::Vehicle>();
    scene.player->IsDriving = true;

    scene.run(2.9);
    EXPECT_FALSE(scene.rig->VehicleCameraAutoRotation);
    EXPECT_NEAR(scene.rig->rotY, 0, 1e-4f);
    // Brings the idle time to 3.1 s, just past the three-second threshold.
    scene.run(0.2);
    EXPECT_TRUE(scene.rig->VehicleCameraAutoRotation);
    scene.run(3);
    EXPECT_NEAR(scene.rig->rotY, 90, 0.5f);

    scene.look(-1, 0);
    scene.frame();
    EXPECT_FALSE(scene.rig->VehicleCameraAutoRotation);
    EXPECT_FLOAT_EQ(scene.rig->CurrentTimeToAutoRotation, 0);
    // Scripted look input holds until changed, so it has to be zeroed for the idle time to start
    // counting again.
    scene.look(0, 0);
    scene.frame();
    const float turned = scene.rig->rotY;
    // One unit turns about 8.3 degrees; asking for only half of that leaves room for the 0.5
    // degree tolerance on the settled yaw.
    EXPECT_LT(turned, 90 - 0.5f * kDegreesPerUnit);
    scene.run(2);  // idle again, but not yet long enough
    EXPECT_FLOAT_EQ(scene.rig->rotY, turned);
}

}  // namespace
