// The player's hand-off to the toolkit vehicle, per frame: while driving, the character sits disarmed on
// the vehicle's seat as a body-less passenger (trigger collider, no gravity) and switches the vehicle on;
// the enter/leave button gets in from a "VehicleArea" or out beside the vehicle.
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "player/third_person_controller.h"
#include "player/vx_input.h"
#include "vehicles/vehicle.h"
#include "weapons/weapon.h"

namespace game {
namespace {

using VX_INPUT_SYSTEM::VXInput;

// How far to the left of the vehicle's centre the driver steps out.
constexpr float kLeaveOffsetCar = 1.2f;
constexpr float kLeaveOffsetMotorcycle = 0.5f;

float leaveOffset(const Vehicle& vehicle) {
    return vehicle.TypeOfVehicle == Vehicle::VehicleType::Motorcycle ? kLeaveOffsetMotorcycle : kLeaveOffsetCar;
}

}  // namespace

void ThirdPersonController::controlDriving() {
    anim->setBool("driving", IsDriving);
    Vehicle* vehicle = VehicleInArea.get();
    if (IsDriving && vehicle) {
        seatInVehicle(*vehicle);
        vehicle->IsOn = true;
    } else {
        setSeated(false);
        if (vehicle) vehicle->IsOn = false;
    }
    if (VXInput::GetButtonDown(VXInput::Buttons::EnterVehicleButton)) enterOrLeaveVehicle();
    if (!VehicleInArea) IsDriving = false;
}

void ThirdPersonController::seatInVehicle(const Vehicle& vehicle) {
    IsCrouched = IsJumping = CanMove = false;
    VelocityMultiplier = 0;
    const eng::Rigidbody* vehicleBody = vehicle.gameObject().getComponentInParent<eng::Rigidbody>();
    rb->setVelocity(vehicleBody ? vehicleBody->velocity() : eng::Vec3{});
    IsArmed = false;
    WeaponID = -1;
    IsArmedWeight = 0;
    if (Weapon* weapon = weaponInHand()) weapon->gameObject().setActive(false);
    WeaponInUse = nullptr;
    anim->setBool("crouched", false);
    anim->setLayerWeight(1, 0);
    anim->setBool("armed", false);
    anim->setBool("isgrounded", true);
    anim->setBool("running", false);
    anim->setFloat("bodyrotation", 0);
    if (const eng::GameObject* seat = vehicle.PlayerLocation.get())
        transform().setPositionAndRotation(seat->transform().position(), seat->transform().rotation());
    setSeated(true);
}

void ThirdPersonController::enterOrLeaveVehicle() {
    const Vehicle* vehicle = VehicleInArea.get();
    if (IsDriving) {
        IsDriving = false;
        eng::Transform& t = transform();
        t.setEulerAngles({0, t.eulerAngles().y, 0});
        if (vehicle) t.setPosition(vehicle->transform().position() - t.right() * leaveOffset(*vehicle));
    } else if (vehicle) {
        IsDriving = true;
        ToEnterVehicle = false;
        IsReloading = false;
        IsAiming = false;  // the aiming rules run only while armed, and a driver is never armed
    }
}

void ThirdPersonController::setSeated(bool seated) {
    if (auto* collider = getComponent<eng::Collider>()) collider->setIsTrigger(seated);
    if (rb->useGravity() == seated) rb->setUseGravity(!seated);
}

}  // namespace game
