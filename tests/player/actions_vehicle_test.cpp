// Getting into and out of the toolkit vehicle from its "VehicleArea".
#include <gtest/gtest.h>

#include <ostream>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "player/third_person_controller.h"
#include "vehicles/vehicle.h"
#include "weapons/weapon.h"

#include "actions_scene.h"

namespace {

using test::ActionsScene;
using VehicleType = game::Vehicle::VehicleType;

struct VehicleCase {
    const char* name;
    VehicleType type;
    // Measured from the vehicle's own position, not from the seat: the car's offset (0.20838, 0,
    // 1.18177) is 1.2 m along the step-out direction, the motorcycle's (0.08682, 0, 0.49240) is
    // 0.5 m.
    eng::Vec3 stepOut;  // where the driver lands: the vehicle at (5, 0, 5), the seat turned to 100 degrees
};
void PrintTo(const VehicleCase& c, std::ostream* os) { *os << c.name; }

class ActionsVehicle : public testing::TestWithParam<VehicleCase> {};

// Runs one whole ride: Interact is refused outside the area, then seats the driver, then lets it
// out. Both changes take two frames to complete: IsDriving flips on the frame of the press, and
// the rest is checked a frame later.
TEST_P(ActionsVehicle, SeatsTheDriverDisarmedAndLetsItOutToTheLeft) {
    const VehicleCase& c = GetParam();
    ActionsScene s;
    game::Weapon& gun = *s.carry({true})[0];
    gun.AimMode = game::WeaponAimMode::CameraApproach;
    game::Vehicle& vehicle = s.vehicle({5, 0, 5}, 90, c.type);
    game::ThirdPersonController& p = *s.controller;
    s.run(0.2);
    s.tap("Interact");
    EXPECT_FALSE(p.IsDriving) << "outside the vehicle's area";

    p.SwitchWeapons(game::ThirdPersonController::SwitchDirection::Forward);
    s.frame();
    p.IsAiming = true;
    // Inside the area, which covers x and z from 1 to 9 around the vehicle at (5, 0, 5).
    s.place({4, 0.01f, 4});
    s.run(0.1);
    ASSERT_EQ(p.VehicleInArea.get(), &vehicle);
    EXPECT_TRUE(p.ToEnterVehicle);

    ActionsScene::button("Interact", true);
    s.frame();
    ASSERT_TRUE(p.IsDriving);
    EXPECT_FALSE(p.IsAiming) << "at once, not only when the aim rules next see the character driving";
    // Released so that the later press counts as a new one and gets the driver out.
    ActionsScene::button("Interact", false);
    s.frame();  // seated
    const eng::Transform& seat = vehicle.PlayerLocation->transform();
    EXPECT_LT(eng::length(s.feet() - seat.position()), 1e-4f);
    // A quaternion and its negation are the same rotation, hence the absolute value. The bound
    // allows about half a degree between the two.
    EXPECT_GT(std::abs(eng::dot(s.player->transform().rotation(), seat.rotation())), 1 - 1e-5f);
    EXPECT_FALSE(p.IsArmed);
    EXPECT_EQ(p.WeaponID, -1);
    EXPECT_EQ(p.weaponInHand(), nullptr);
    EXPECT_FALSE(gun.gameObject().activeSelf());
    EXPECT_FALSE(p.ToEnterVehicle);
    EXPECT_TRUE(vehicle.IsOn);
    // While seated, the collider must not push against anything and gravity must not pull the body
    // off the seat; both are restored after getting out.
    EXPECT_TRUE(s.playerCollider().isTrigger());
    EXPECT_FALSE(s.body->useGravity());
    EXPECT_TRUE(s.animator->getBool("driving"));

    ActionsScene::button("Interact", true);
    s.frame();
    EXPECT_FALSE(p.IsDriving);
    // The position is checked on the frame of the exit itself, before gravity returns and can move
    // the body.
    const eng::Vec3 out = s.feet();
    EXPECT_LT(eng::length(out - c.stepOut), 1e-3f) << "at " << out.x << ", " << out.y << ", " << out.z;
    const eng::Vec3 euler = s.player->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3f);
    EXPECT_NEAR(euler.z, 0, 1e-3f);
    ActionsScene::button("Interact", false);
    s.frame();
    EXPECT_FALSE(vehicle.IsOn);
    EXPECT_FALSE(s.playerCollider().isTrigger());
    EXPECT_TRUE(s.body->useGravity());
}

// The character's right axis at a heading of 100 degrees is (cos 100, 0, -sin 100); it steps out along
// its negation.
INSTANTIATE_TEST_SUITE_P(Kinds, ActionsVehicle,
                         testing::Values(VehicleCase{"car", VehicleType::Car, {5.20838f, 0, 6.18177f}},
                                         VehicleCase{"motorcycle", VehicleType::Motorcycle, {5.08682f, 0, 5.49240f}}));

}  // namespace
