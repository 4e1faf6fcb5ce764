// The player's movement per physics step: sliding down steep slopes, the speed blend of the armed and
// unarmed branches, the rolling push and airborne steering; and the root-motion velocity.
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "player/game_manager_and_ui.h"
#include "player/third_person_controller.h"

namespace game {
namespace {

using eng::mathf::approach;

constexpr float kSlopeRayHeight = 0.3f;
constexpr float kSlopeRayLength = 1;
constexpr float kSlideAngle = 45;  // degrees; steeper ground slides
constexpr float kMoveThreshold = 0.01f;
constexpr float kBlendRate = 5;  // armed weight, walking speed and stopping
constexpr float kStrafeRateTouch = 8;
constexpr float kStrafeRateKeys = 4;
constexpr float kStrafeScale = 3;
constexpr float kRollSpeed = 4;      // metres per second of the rolling push
constexpr float kAirFallSpeed = 1;   // metres per second of extra fall while airborne
constexpr float kRootMotionScale = 10000;
constexpr float kRootTurnScale = 160;  // degrees per unit of the clip's turn quaternion's y

// Speed targets and rates on a slope of `angle` degrees.
float walkTarget(float angle) { return 0.5f - angle / 400; }
float runRate(float angle) { return angle / 40 + 2; }

}  // namespace

void ThirdPersonController::slideOnSlope(float dt) {
    const eng::Transform& t = transform();
    eng::RaycastHit hit;
    if (!castGroundRay(t.position() + t.up() * kSlopeRayHeight, -t.up(), kSlopeRayLength, hit)) return;
    if (eng::sqrLength(hit.normal) < 1e-10f || !eng::isFinite(hit.normal)) {
        GroundAngle = 0;
        IsSliding = false;
        return;
    }
    GroundAngle = eng::angle(eng::Vec3::up(), hit.normal);
    if (GroundAngle <= kSlideAngle) {
        IsSliding = false;
        return;
    }
    if (!IsSliding) {  // the slide starts on the next step
        IsSliding = true;
        SlidingVelocity = 0;
        return;
    }
    const eng::PhysicsWorld* physics = eng::PhysicsWorld::of(gameObject().world());
    SlidingVelocity += (physics ? physics->gravity().y : 0) * dt;
    const eng::Vec3 v = rb->velocity();
    rb->setVelocity({v.x, SlidingVelocity, v.z});
}

void ThirdPersonController::moveBody(float dt) {
    slideOnSlope(dt);

    const bool anyInput = std::abs(VerticalY) > kMoveThreshold || std::abs(HorizontalX) > kMoveThreshold;
    if (anyInput) IsMoving = true;
    if (VerticalY == 0 && HorizontalX == 0) IsMoving = false;

    if (IsArmed) {
        if (weaponInHand() && !IsDriving && !IsRolling) blendArmed(dt);
    } else if (!IsDriving) {
        blendUnarmed(dt);
    }
    setArmedLayer();

    eng::Transform& t = transform();
    if (IsRolling && !WallInFront) {
        t.setPosition(t.position() + t.forward() * (kRollSpeed * dt));
        VelocityMultiplier = 0;
    }
    if (IsGrounded) {
        CanMove = true;
    } else {
        t.setPosition(t.position() - t.up() * (kAirFallSpeed * dt));
        if (IsMoving) rb->setVelocity(rb->velocity() + headingForward() * (AirInfluenceControll / 10 * dt));
    }
}

void ThirdPersonController::blendArmed(float dt) {
    IsArmedWeight = approach(IsArmedWeight, 1, kBlendRate * dt);
    const GameManagerAndUI* game = Game.get();
    const float rate = (game && game->IsMobile ? kStrafeRateTouch : kStrafeRateKeys) * dt;
    anim->setFloat("vertical", approach(anim->getFloat("vertical"), VelocityMultiplier * kStrafeScale * VerticalY, rate));
    anim->setFloat("horizontal",
                   approach(anim->getFloat("horizontal"), VelocityMultiplier * kStrafeScale * HorizontalX, rate));
    if (CanMove && IsGrounded) setVelocityKeepingVertical(headingForward() * (VelocityMultiplier * Speed));

    const bool speedsUp = !WallInFront && IsGrounded && IsMoving;
    if (speedsUp && IsRunning) {
        VelocityMultiplier = approach(VelocityMultiplier, 1 - GroundAngle / 90, runRate(GroundAngle) * dt);
    } else if (speedsUp) {
        VelocityMultiplier = approach(VelocityMultiplier, walkTarget(GroundAngle), kBlendRate * dt);
    }
    if (!IsMoving) VelocityMultiplier = approach(VelocityMultiplier, 0, kBlendRate * dt);
}

// The unarmed blends do not need ground contact: the speed keeps building in the air.
void ThirdPersonController::blendUnarmed(float dt) {
    IsArmedWeight = approach(IsArmedWeight, 0, kBlendRate * dt);
    anim->setFloat("velocity", VelocityMultiplier);
    if (IsGrounded && CanMove && !IsAttacking && !RootMotion) {
        const eng::Vec3 forward = CurvedMovement ? transform().forward() : headingForward();
        setVelocityKeepingVertical(forward * (VelocityMultiplier * Speed));
    }
    if (!IsMoving || IsAttacking) {
        IsRunning = false;
        VelocityMultiplier = approach(VelocityMultiplier, 0, kBlendRate * dt);
    } else if (!WallInFront) {
        VelocityMultiplier = IsRunning ? approach(VelocityMultiplier, 1.5f - GroundAngle / 40, runRate(GroundAngle) * dt)
                                       : approach(VelocityMultiplier, walkTarget(GroundAngle), kBlendRate * dt);
    }
}

// Root-motion mode: the clips' motion becomes the body's velocity while on the ground, not jumping or
// rolling, unarmed and on foot. Our animator would move the object itself with applyRootMotion on, so
// the flag stays off and this hook alone applies the motion.
void ThirdPersonController::onAnimatorMove() {
    if (!RootMotion || !IsGrounded || IsJumping || IsRolling || IsArmed || IsDriving) return;
    anim->updateMode = eng::AnimatorUpdateMode::AnimatePhysics;
    const eng::Vec3 d = anim->deltaPosition() * eng::Time::fixedDeltaTime();
    setVelocityKeepingVertical(d * (kRootMotionScale * RootMotionSpeed));
    if (RootMotionRotation) transform().rotate(eng::Vec3::up(), anim->deltaRotation().y * kRootTurnScale);
}

}  // namespace game
