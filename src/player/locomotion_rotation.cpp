// The player's per-frame turning: the movement heading relative to the camera, the lean into turns and
// the facing (armed: the camera heading, so the character strafes; unarmed: the movement heading).
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/scene/transform.h"
#include "player/third_person_controller.h"

namespace game {
namespace {

constexpr float kLeanRate = 2.5f;
constexpr float kLeanSettleAngle = 10;  // degrees; closer to the heading the lean settles back
constexpr float kLeanSettleRate = 2;
constexpr float kLeanReleaseRate = 8;
constexpr float kSettleTurnRate = 3;
constexpr float kArmedFacingRate = 15;
constexpr float kRollSteerRate = 8;
constexpr float kArmedWeightRate = 5;

}  // namespace

// The heading is turned first, the lean is taken from its angle to the body, and only then does
// the body turn, so the lean reflects the gap before this frame's facing change.
void ThirdPersonController::rotate(float dt) {
    using eng::mathf::approach;
    using eng::mathf::approachAngle;
    if (IsDriving || IsAttacking) return;
    eng::Transform& body = transform();
    // DirectionTransform must be set; it keeps its last rotation while there is no input.
    eng::Transform& heading = DirectionTransform->transform();

    DesiredDirection = {HorizontalX, 0, VerticalY};
    const eng::Vec3 euler = body.eulerAngles();
    float yaw = euler.y;
    if (IsMoving) {
        if (std::abs(HorizontalX) > 0.01f || std::abs(VerticalY) > 0.01f) {
            // Both factors turn about the vertical, so their angles add up: input to the right (90
            // degrees) with the camera at 30 gives 120.
            heading.setRotation(eng::lookRotation(DesiredDirection) * DesiredCameraRotation);
            // Tilts the heading to share the body's up axis, about which the turn below is
            // measured.
            heading.setRotation(eng::fromToRotation(heading.up(), body.up()) * heading.rotation());
        }
        heading.setPosition(body.position());
        yaw = approachAngle(euler.y, heading.eulerAngles().y, RotationSpeed * dt);
    }
    const float turn = eng::signedAngle(body.forward(), heading.forward(), body.up());

    if (IsMoving && BodyInclination && CanMove && !WallInFront && IsGrounded) {
        // Dividing by 180 scales the lean to -1..1; a 90 degree turn aims at 0.5.
        BodyRotation = approachAngle(BodyRotation, turn / 180, kLeanRate * dt);
        if (std::abs(turn) < kLeanSettleAngle) {
            BodyRotation = approachAngle(BodyRotation, 0, kLeanSettleRate * dt);
            body.setRotation(eng::lerp(body.rotation(), heading.rotation(), kSettleTurnRate * dt));
        }
    } else {
        BodyRotation = approach(BodyRotation, 0, kLeanReleaseRate * dt);
    }
    anim->setFloat("bodyrotation", BodyRotation);

    // An armed roll takes neither branch and is steered below. With both root-motion flags on, the
    // unarmed turning is left to onAnimatorMove.
    const bool holdsWeapon = IsArmed && weaponInHand();
    if (holdsWeapon && !IsRolling) {
        body.setRotation(eng::slerp(body.rotation(), DesiredCameraRotation, kArmedFacingRate * dt));
    } else if (!holdsWeapon && !(RootMotionRotation && RootMotion)) {
        body.setEulerAngles({euler.x, yaw, euler.z});
    }
    setArmedLayer();

    if (IsRolling) {
        IsArmedWeight = approach(IsArmedWeight, 0, kArmedWeightRate * dt);
        InverseKinematics = false;
        // moveBody sets CanMove again on each grounded step, so it is cleared every frame of the
        // roll.
        CanMove = false;
        // Without input there is no direction to look along, so the roll keeps its facing.
        if (eng::sqrLength(DesiredDirection) >= 1e-10f)
            body.setRotation(eng::slerp(body.rotation(), eng::lookRotation(DesiredDirection) * DesiredCameraRotation,
                                        kRollSteerRate * dt));
    }
}

}  // namespace game
