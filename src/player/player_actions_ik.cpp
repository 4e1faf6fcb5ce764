// The player's hands and gaze. Per frame, armed, the weapon holder follows the camera's aim around the
// chest and the hand targets take the weapon's grip poses, while WeightIK blends the hands onto them. In
// the animation pass the hands grip the weapon (or a vehicle's controls, with the feet on its pedals) and
// the head looks where the camera looks.
#include "platform/anim/animator.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "player/third_person_controller.h"
#include "vehicles/vehicle.h"
#include "weapons/weapon.h"
#include "weapons/weapon_aim_rotation_center.h"

namespace game {
namespace {

using eng::AvatarIKGoal;

constexpr float kHolderFollowRate = 15;
constexpr float kGripRate = 5;
constexpr float kReleaseRate = 3;
constexpr float kArmedLookDistance = 200;
constexpr float kDrivingLookDistance = 50;
constexpr float kDrivingLookWeight = 0.9f;
constexpr float kDrivingHeadWeight = 0.8f;

void copyPose(eng::GameObject& target, const eng::GameObject& source) {
    target.transform().setPositionAndRotation(source.transform().position(), source.transform().rotation());
}

// A limb goal at a node, position and rotation at `weight`; an empty node leaves the limb animated.
void reach(eng::Animator& animator, AvatarIKGoal goal, const eng::GameObject* node, float weight) {
    if (!node) return;
    animator.setIKPosition(goal, node->transform().position());
    animator.setIKRotation(goal, node->transform().rotation());
    animator.setIKPositionWeight(goal, weight);
    animator.setIKRotationWeight(goal, weight);
}

}  // namespace

void ThirdPersonController::controlHandIK(float dt) {
    const eng::Camera* camera = MyCamera.get();
    if (eng::GameObject* holder = PivotWeapons.get(); holder && IsArmed && !IsRolling) {
        eng::Transform& t = holder->transform();
        if (const eng::GameObject* spine = HumanoidSpine.get()) t.setPosition(spine->transform().position());
        const eng::Vec3 own = t.eulerAngles();
        t.setRotation(eng::euler(own.x, transform().eulerAngles().y, own.z));
        if (camera) t.setRotation(eng::lerp(t.rotation(), camera->transform().rotation(), kHolderFollowRate * dt));
    }
    if (const Weapon* weapon = weaponInHand()) {
        const WeaponAimRotationCenter* positions = WeaponPositions.get();
        if (const eng::GameObject* grip = positions ? positions->positionNode(weapon->WeaponPositionID) : nullptr)
            copyPose(*IKPositionRightHand, *grip);
        if (const eng::GameObject* leftGrip = weapon->IK_Position_LeftHand.get())
            copyPose(*IKPositionLeftHand, *leftGrip);
    }
    WeightIK = eng::mathf::approach(WeightIK, InverseKinematics ? 1.0f : 0.0f,
                                    (InverseKinematics ? kGripRate : kReleaseRate) * dt);
}

void ThirdPersonController::onAnimatorIK(int layer) {
    if (layer != 0 || DisableAllMove || IsDead) return;
    eng::Animator& animator = *anim;
    const eng::Camera* camera = MyCamera.get();
    const eng::Vec3 lookAlong = camera ? camera->transform().forward() : transform().forward();
    const eng::GameObject* spine = HumanoidSpine.get();
    const eng::Vec3 lookFrom = spine ? spine->transform().position() : transform().position();

    if (const Weapon* weapon = weaponInHand(); weapon && !IsRolling && !IsDriving) {
        reach(animator, AvatarIKGoal::RightHand, IKPositionRightHand.get(), WeightIK);
        if (weapon->IK_Position_LeftHand) reach(animator, AvatarIKGoal::LeftHand, IKPositionLeftHand.get(), WeightIK);
        animator.setLookAtWeight(WeightIK, WeightIK * 0.5f, WeightIK);
        animator.setLookAtPosition(lookFrom + lookAlong * kArmedLookDistance);
    } else if (const Vehicle* vehicle = VehicleInArea.get(); vehicle && IsDriving) {
        reach(animator, AvatarIKGoal::RightHand, vehicle->RightHandPositionIK.get(), 1);
        reach(animator, AvatarIKGoal::LeftHand, vehicle->LeftHandPositionIK.get(), 1);
        reach(animator, AvatarIKGoal::RightFoot, vehicle->RightFootPositionIK.get(), 1);
        reach(animator, AvatarIKGoal::LeftFoot, vehicle->LeftFootPositionIK.get(), 1);
        animator.setLookAtWeight(kDrivingLookWeight, 0, kDrivingHeadWeight);
        animator.setLookAtPosition(lookFrom + lookAlong * kDrivingLookDistance);
    }
}

void ThirdPersonController::noik() { InverseKinematics = false; }

void ThirdPersonController::ik() { InverseKinematics = true; }

}  // namespace game
