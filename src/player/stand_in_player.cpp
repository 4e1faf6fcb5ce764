/*
 * Drives a simple walking character and its orbit camera from the shared input axes. Each update
 * turns the move axes into a world direction, adds a running vertical speed and hands the body one
 * displacement. The camera follows in lateUpdate, after the character has moved, so when view is
 * that camera, steering uses its direction from the previous frame.
 */
#include "player/stand_in_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/math/quat.h"
#include "platform/physics/character_controller.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "player/cursor_capture.h"
#include "player/vx_input.h"
#include "player/vx_input_system.h"

namespace game {

using VX_INPUT_SYSTEM::VXInput;

void StandInPlayer::start() {
    body_ = getComponent<eng::CharacterController>();
    if (!body_) eng::log::error("StandInPlayer on \"" + gameObject().name() + "\" has no CharacterController; it stays put");
}

eng::Vec3 StandInPlayer::heading(float horizontal, float vertical) const {
    eng::Vec3 forward{0, 0, 1};
    if (const eng::GameObject* v = view.get()) {
        const eng::Vec3 f = v->transform().forward();
        // A view straight up or down has almost no horizontal part to normalise, so world +Z stays
        // the heading.
        if (std::abs(f.x) + std::abs(f.z) > 1e-4f) forward = eng::normalize(eng::Vec3{f.x, 0, f.z});
    }
    // A quarter turn in the ground plane: forward (0,0,1) gives right (1,0,0).
    const eng::Vec3 right{forward.z, 0, -forward.x};
    return right * horizontal + forward * vertical;
}

void StandInPlayer::update() {
    if (!body_) return;
    const float dt = eng::Time::deltaTime();
    eng::Vec3 move = heading(VXInput::GetAxis(VXInput::Axis::MoveHorizontal), VXInput::GetAxis(VXInput::Axis::MoveVertical));
    const float len = eng::length(move);
    // Full diagonal input (1,1) has length 1.41 and is cut to 1, while a half-pushed stick keeps
    // its slower pace.
    if (len > 1) move = move / len;
    move = move * (VXInput::GetButton(VXInput::Buttons::RunButton) ? runSpeed : walkSpeed);
    if (body_->isGrounded()) {
        verticalSpeed_ = VXInput::GetButtonDown(VXInput::Buttons::JumpButton) ? jumpSpeed : -1.0f;  // keeps it pressed to the ground
    } else {
        verticalSpeed_ -= gravity * dt;
    }
    // Without input the last facing stays, and no zero vector is normalised.
    if (len > 0.01f) transform().setRotation(eng::lookRotation(eng::normalize(move)));
    body_->move((move + eng::Vec3{0, verticalSpeed_, 0}) * dt);
}

void StandInCamera::start() {
    VXInput::GetVXInputInstance();
    const VXInputSystem* hub = VXInput::InputButtons.get();
    if (!hub || !hub->isMobile()) setCursorCaptured(true);
}

void StandInCamera::onDisable() { setCursorCaptured(false); }

void StandInCamera::lateUpdate() {
    const eng::GameObject* t = target.get();
    if (!t) return;
    yaw += VXInput::GetAxis(VXInput::Axis::RotateHorizontal) * sensitivity;
    // Subtracting makes a positive look axis raise the view: from 15, an axis of 20 at sensitivity
    // 2 gives -25, held at -20.
    pitch = std::clamp(pitch - VXInput::GetAxis(VXInput::Axis::RotateVertical) * sensitivity, minPitch, maxPitch);
    const eng::Quat orbit = eng::euler(pitch, yaw, 0);
    const eng::Vec3 focus = t->transform().position() + eng::Vec3{0, height, 0};
    transform().setPosition(focus - orbit * eng::Vec3{0, 0, distance});
    transform().setRotation(orbit);
}

}  // namespace game
