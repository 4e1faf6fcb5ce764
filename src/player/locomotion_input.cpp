// The player's per-frame reading of the input hub: movement axes, the camera's heading, crouch, the
// ground box, the wall ray, jump, roll and run.
#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "player/locomotion_math.h"
#include "player/third_person_controller.h"
#include "player/vx_input.h"

namespace game {
namespace {

using VX_INPUT_SYSTEM::VXInput;
using Buttons = VXInput::Buttons;

constexpr float kJumpImpulse = 200;      // times JumpForce, newton-seconds
constexpr float kJumpLockSeconds = 0.5f;  // until _disablejump
constexpr float kRollLockSeconds = 1;     // until _disableroll, should the clip's rollout never come
constexpr float kWallRayHeight = 1;
constexpr float kWallRayLength = 0.6f;
constexpr float kWallSlowDownRate = 5;

}  // namespace

void ThirdPersonController::interpretInput(float dt) {
    readMoveAxes();
    readCameraHeading();
    applyCrouchRules();
    checkGround();
    checkWall(dt);
    tryJump();
    tryRoll();
    applyRunRule();
}

void ThirdPersonController::readMoveAxes() {
    HorizontalX = std::clamp(VXInput::GetAxis(VXInput::Axis::MoveHorizontal), -1.0f, 1.0f);
    VerticalY = std::clamp(VXInput::GetAxis(VXInput::Axis::MoveVertical), -1.0f, 1.0f);
}

void ThirdPersonController::readCameraHeading() {
    if (const eng::Camera* camera = MyCamera.get()) DesiredCameraRotation = headingOnly(camera->transform().rotation());
}

// In keyboard mode the key is held while down, so crouching lasts as long as the key; the touch button
// only reports its presses, which makes it a toggle.
void ThirdPersonController::applyCrouchRules() {
    if (IsGrounded && !IsRunning && !IsDriving) {
        if (VXInput::GetButtonDown(Buttons::CrouchButton)) IsCrouched = !IsCrouched;
        if (VXInput::GetButton(Buttons::CrouchButton)) IsCrouched = true;
        if (VXInput::GetButtonUp(Buttons::CrouchButton)) IsCrouched = false;
    }
    anim->setBool("crouched", IsCrouched);
}

void ThirdPersonController::checkGround() {
    if (!IsDriving) {
        const eng::PhysicsWorld* physics = eng::PhysicsWorld::of(gameObject().world());
        const eng::Transform& t = transform();
        const bool found =
            physics && physics->checkBox(t.position() + t.up() * GroundCheckHeighOfsset,
                                         {GroundCheckRadious, GroundCheckSize, GroundCheckRadious}, t.rotation(),
                                         static_cast<uint32_t>(WhatIsGround), eng::QueryTriggerInteraction::Ignore);
        IsGrounded = found && !IsJumping;
    }
    anim->setBool("isgrounded", IsGrounded);
    anim->setBool("jumping", IsJumping);
}

void ThirdPersonController::checkWall(float dt) {
    eng::RaycastHit hit;
    WallInFront = castGroundRay(transform().position() + transform().up() * kWallRayHeight, headingForward(),
                                kWallRayLength, hit);
    if (WallInFront) VelocityMultiplier = eng::mathf::approach(VelocityMultiplier, 0, kWallSlowDownRate * dt);
}

void ThirdPersonController::tryJump() {
    if (!VXInput::GetButtonDown(Buttons::JumpButton) || !IsGrounded || IsJumping || IsRolling || IsDriving) return;
    rb->addForce(transform().up() * (kJumpImpulse * JumpForce), eng::ForceMode::Impulse);
    IsCrouched = false;
    IsJumping = true;
    IsGrounded = false;
    invoke("_disablejump", kJumpLockSeconds);
}

void ThirdPersonController::tryRoll() {
    if (!VXInput::GetButtonDown(Buttons::RollButton) || !IsGrounded || IsRolling) return;
    anim->setTrigger("roll");
    invoke("_disableroll", kRollLockSeconds);
}

// Running needs neither movement nor ground; standing still resets it in the unarmed movement step.
void ThirdPersonController::applyRunRule() {
    IsRunning = VXInput::GetButton(Buttons::RunButton);
    if (IsRunning) IsCrouched = false;
    anim->setBool("running", IsRunning);
}

}  // namespace game
