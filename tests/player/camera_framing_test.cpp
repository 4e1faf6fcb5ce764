// Where the camera rig puts its pivot and camera: the framings by the player's state, the wall pull-in,
// the follow on every rendered frame, and fading the player's meshes when the camera comes very close.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "camera_rig_scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_mesh_fade.h"
#include "vehicles/vehicle.h"
#include "weapons/weapon.h"

namespace {

using eng::Vec3;

// Player at the origin facing +Z: the settled pivot is the spine plus TargetHeight.
constexpr Vec3 kPivot{0, 1.4f + test::kRigTargetHeight, 0};
constexpr Vec3 kCarAt{10, 0, 0};
constexpr float kX_adjustDriving = 0.5f, kY_adjustDriving = 1;
constexpr Vec3 kDrivingPivot{10, kY_adjustDriving, 1};  // car + up x Y_adjustDriving + forward x Z_adjustDriving
constexpr Vec3 kGunAt{0.3f, 1.5f, 0.4f};

enum class State { OnFoot, Armed, Dead, Car, Motorcycle, VehicleInReach, AimingAtSight };

struct FramingCase {
    const char* name;
    State state;
    Vec3 pivot;
    Vec3 camera;
    float fov;
};

void drive(test::CameraRigScene& scene, game::Vehicle::VehicleType type, bool driving) {
    eng::GameObject& car = scene.world.createObject("Car");
    car.transform().setPosition(kCarAt);
    game::Vehicle* vehicle = car.addComponent<game::Vehicle>();
    vehicle->TypeOfVehicle = type;
    scene.player->VehicleInArea = vehicle;
    scene.player->IsDriving = driving;
    scene.rig->X_adjustDriving = kX_adjustDriving;
    scene.rig->Y_adjustDriving = kY_adjustDriving;
}

// A sight-capable gun in the hand (disabled: only its pose and aiming settings matter here).
game::Weapon& gunInHand(test::CameraRigScene& scene) {
    eng::GameObject& gun = scene.world.createObject("Gun", &scene.player->transform());
    gun.transform().setPosition(kGunAt);
    game::Weapon* weapon = gun.addComponent<game::Weapon>();
    weapon->setEnabled(false);
    weapon->AimMode = game::WeaponAimMode::CameraApproach;
    weapon->CameraAimingPosition = {0.1f, 0.2f, -0.3f};
    weapon->CameraFOV = 30;
    scene.player->IsArmed = true;
    scene.player->WeaponInUse = weapon;
    return *weapon;
}

void enter(test::CameraRigScene& scene, State state) {
    switch (state) {
        case State::OnFoot: return;
        case State::Armed: scene.player->IsArmed = true; return;
        case State::Dead: scene.player->IsDead = true; return;
        case State::Car: return drive(scene, game::Vehicle::VehicleType::Car, true);
        case State::Motorcycle: return drive(scene, game::Vehicle::VehicleType::Motorcycle, true);
        case State::VehicleInReach: return drive(scene, game::Vehicle::VehicleType::Car, false);
        case State::AimingAtSight:
            gunInHand(scene);
            scene.player->IsAiming = true;
            return;
    }
}

TEST(CameraRigFraming, PivotAndCameraSettleWhereThePlayersStateFramesThem) {
    const Vec3 onFoot = kPivot + Vec3{0.6f, 0.45f, -3};
    const FramingCase cases[] = {
        {"on foot", State::OnFoot, kPivot, onFoot, 60},
        {"armed: closer", State::Armed, kPivot, kPivot + Vec3{0.6f, 0.45f, -1}, 60},
        {"dead: from the right of the spine", State::Dead, {0, 1.4f, 0}, {1, 1.4f, -3}, 60},
        {"driving a car", State::Car, kDrivingPivot, kDrivingPivot + Vec3{kX_adjustDriving, kY_adjustDriving, -7}, 60},
        {"riding a motorcycle", State::Motorcycle, kDrivingPivot,
         kDrivingPivot + Vec3{kX_adjustDriving, kY_adjustDriving, -5}, 60},
        {"beside a vehicle, on foot", State::VehicleInReach, kPivot, onFoot, 60},
        {"aiming through the sight", State::AimingAtSight, kPivot, kGunAt + Vec3{0.1f, 0.2f, -0.3f}, 30},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::CameraRigScene scene;
        enter(scene, c.state);
        scene.run(4);
        test::expectNear(scene.pivotPosition(), c.pivot, 1e-3f);
        test::expectNear(scene.cameraPosition(), c.camera, 1e-3f);
        EXPECT_NEAR(scene.camera->fieldOfView, c.fov, 1e-2f);
        EXPECT_EQ(scene.quiet.count(eng::LogLevel::Error), 0);  // e.g. no read through an empty reference
    }
}

TEST(CameraRigFraming, DeadViewLooksAtTheSpine) {
    test::CameraRigScene scene;
    scene.player->IsDead = true;
    scene.frame();
    const Vec3 toSpine = eng::normalize(scene.spine->transform().position() - scene.cameraPosition());
    test::expectNear(scene.camera->transform().forward(), toSpine, 1e-4f);
}

TEST(CameraRigFraming, AWallBetweenPivotAndCameraPullsTheCameraToFiveCentimetresInFront) {
    struct Case {
        const char* name;
        bool driving;
        int onFootMask, drivingMask;
        bool trigger;
        Vec3 wallCentre;
        Vec3 expected;
    };
    const int wall = 1 << test::kWallLayer;
    // On foot the test runs from the pivot + half the camera offset (0.3, 1.825, 0) to (0.6, 2.05, -3);
    // a wall face at z = -1.9 meets it 19/30 of the way. Driving, from the pivot (10, 1, 1) to
    // (10.5, 2, -6); a face at z = -3.9 meets it 7/10 of the way.
    const Vec3 onFootHit{0.3f + 0.3f * 19 / 30, 1.825f + 0.225f * 19 / 30, -1.9f};
    const Case cases[] = {
        {"on foot, wall layer in the mask", false, wall, 0, false, {0, 2, -2}, onFootHit + Vec3{0, 0, 0.05f}},
        {"on foot, wall layer not in the mask", false, 0, wall, false, {0, 2, -2}, kPivot + Vec3{0.6f, 0.45f, -3}},
        {"on foot, a trigger volume is no wall", false, wall, 0, true, {0, 2, -2}, kPivot + Vec3{0.6f, 0.45f, -3}},
        {"driving uses the driving mask", true, 0, wall, false, {10, 2, -4}, {10.35f, 1.7f, -3.85f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CameraRigScene scene;
        scene.rig->CameraCollisionLayer = c.onFootMask;
        scene.rig->CameraCollisionDrivingLayer = c.drivingMask;
        if (c.driving) enter(scene, State::Car);
        eng::GameObject& box = scene.wall(c.wallCentre, {10, 10, 0.2f});
        box.getComponent<eng::BoxCollider>()->setIsTrigger(c.trigger);
        scene.run(4);
        test::expectNear(scene.cameraPosition(), c.expected, 2e-3f);
    }
}

TEST(CameraRigFraming, PivotMovesOnEveryFrameAtSixtyFramesOnFiftyHertzSteps) {
    test::CameraRigScene scene;
    scene.run(1);
    constexpr float kSpeed = 5;  // the player runs along +X, drawn at a new place every frame
    float lastX = scene.pivotPosition().x;
    for (int frame = 0; frame < 120; ++frame) {
        scene.player->transform().setPosition({kSpeed * (frame + 1) / 60.0f, 0, 0});
        scene.frame();
        const float x = scene.pivotPosition().x;
        if (frame >= 60) {
            EXPECT_NEAR(x - lastX, kSpeed / 60, 0.1f * kSpeed / 60) << "frame " << frame;
        }
        lastX = x;
    }
}

// The camera stands this far behind the pivot, where the body's and the gun's meshes are (with no mesh a
// renderer's bounds are a point at its object): the body and the gun in hand fade together through
// transparent copies of their materials, vanish when the camera is inside them, and get their own opaque
// materials back once it is clear.
struct FadeCase {
    const char* name;
    float distance;
    float alpha;  // of what they draw; 1 with their own materials
    bool drawn;
};
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class CameraRigPlayerFade : public testing::TestWithParam<FadeCase> {};

TEST_P(CameraRigPlayerFade, BodyAndGunInHandFadeTogetherAndGetTheirOwnMaterialsBack) {
    const FadeCase& c = GetParam();
    test::CameraRigScene scene;
    const auto mesh = [&](const char* name, eng::Transform& parent) {
        eng::GameObject& o = scene.world.createObject(name, &parent);
        o.transform().setPosition(kPivot);
        eng::MeshRenderer* r = o.addComponent<eng::MeshRenderer>();
        r->setMaterial(std::make_shared<eng::Material>("lit", name));
        return r;
    };
    eng::MeshRenderer* torso = mesh("Torso", scene.player->transform());
    eng::MeshRenderer* switchedOff = mesh("Hat", scene.player->transform());
    switchedOff->setEnabled(false);  // hidden by the game itself
    game::Weapon& gun = gunInHand(scene);
    eng::MeshRenderer* gunMesh = mesh("GunMesh", gun.transform());
    const std::shared_ptr<eng::Material> torsoOwn = torso->materials.front();
    scene.player->IsArmed = false;
    scene.rig->X_adjust = scene.rig->Y_adjust = 0;

    scene.rig->Distance = scene.rig->ActualDistance = c.distance;
    scene.run(1);
    EXPECT_NEAR(scene.rig->playerAlpha(), c.alpha, 1e-4f);
    for (const eng::MeshRenderer* r : {torso, gunMesh}) {
        SCOPED_TRACE(r->gameObject().name());
        EXPECT_EQ(r->enabled(), c.drawn);
        EXPECT_NEAR(r->material()->color().a, c.alpha, 1e-4f);
        EXPECT_EQ(r->material()->transparent(), c.alpha < 1);
    }
    EXPECT_EQ(torso->material() == torsoOwn.get(), c.alpha >= 1);
    EXPECT_FALSE(torsoOwn->transparent()) << "the own material is never changed";

    scene.rig->Distance = scene.rig->ActualDistance = 3;
    scene.frame();
    EXPECT_EQ(scene.rig->playerAlpha(), 1);
    EXPECT_EQ(torso->material(), torsoOwn.get());
    EXPECT_TRUE(torso->enabled());
    EXPECT_TRUE(gunMesh->enabled());
    EXPECT_FALSE(gunMesh->material()->transparent());
    EXPECT_FALSE(switchedOff->enabled()) << "only what the rig switched off comes back";
}

INSTANTIATE_TEST_SUITE_P(
    Distances, CameraRigPlayerFade,
    testing::Values(FadeCase{"Clear", game::kFadeStartDistance + 0.1f, 1, true},
                    FadeCase{"HalfWay", (game::kFadeStartDistance + game::kFadeEndDistance) / 2, 0.5f, true},
                    FadeCase{"Inside", game::kFadeEndDistance / 2, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraRigPlayerFade, AGunPutAwayWhileFadingGetsItsOwnMaterialBack) {
    test::CameraRigScene scene;
    game::Weapon& gun = gunInHand(scene);
    eng::GameObject& gunBody = scene.world.createObject("GunMesh", &gun.transform());
    gunBody.transform().setPosition(kPivot);
    eng::MeshRenderer* gunMesh = gunBody.addComponent<eng::MeshRenderer>();
    gunMesh->setMaterial(std::make_shared<eng::Material>());
    const eng::Material* own = gunMesh->material();
    scene.player->IsArmed = false;
    scene.rig->X_adjust = scene.rig->Y_adjust = 0;
    scene.rig->Distance = scene.rig->ActualDistance = (game::kFadeStartDistance + game::kFadeEndDistance) / 2;
    scene.run(1);
    ASSERT_NE(gunMesh->material(), own);

    scene.player->WeaponInUse = nullptr;
    scene.frame();
    EXPECT_EQ(gunMesh->material(), own);
}

}  // namespace
