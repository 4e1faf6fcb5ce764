// Getting up from the ragdoll: which way the lying body faces, the get-up clip for the side it lies on,
// and the blend of the skeleton from the stored ragdoll pose into that clip.
#include <algorithm>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "player/advanced_ragdoll_controller.h"
#include "player/third_person_controller.h"

namespace game {
namespace {

constexpr float kMinBodyDirection = 0.00001f;  // m: hips and head (nearly) above each other give no facing
// Turns smaller than this are left out: writing the pose of a limp body every frame would keep its
// physics awake, so it never came to rest.
constexpr float kMinTurnDegrees = 0.01f;

void turnBy(eng::Transform& t, eng::Quat turn) {
    if (angle(turn, eng::Quat::identity()) > kMinTurnDegrees) t.setRotation(turn * t.rotation());
}

}  // namespace

void AdvancedRagdollController::GetUp() {
    SetTransformRotationToBodyDirection();
    SetActiveRagdoll(false, false);
    BlendAmount = 1;
    const std::string state = GetUpFromBelly ? "Get Up From Belly" : "Get Up From Back";
    getUpWithoutClip_ = !animator->hasState(0, state);
    if (getUpWithoutClip_) {
        eng::log::warning("AdvancedRagdollController: the animator of \"" + gameObject().name() + "\" has no state \"" +
                          state + "\" on layer 0; the character stands up without it");
        return;
    }
    animator->play(state, 0, 0);
}

eng::Vec3 AdvancedRagdollController::BodyDirection() const {
    const eng::GameObject* head = Head.get();
    const eng::GameObject* hips = Hips.get();
    if (!head || !hips) return {};
    eng::Vec3 d = hips->transform().position() - head->transform().position();
    d.y = 0;
    if (length(d) <= kMinBodyDirection) return {};
    d = normalize(d);
    return GetUpFromBelly ? -d : d;
}

void AdvancedRagdollController::SetTransformRotationToBodyDirection() {
    eng::Transform& root = transform();
    turnBy(root, fromToRotation(root.forward(), BodyDirection()));
    turnBy(Hips->transform(), fromToRotation(BodyDirection(), root.forward()));
    turnBy(root, fromToRotation(root.up(), eng::Vec3::up()));
}

void AdvancedRagdollController::BlendRagdollToAnimator() {
    if (State != RagdollState::BlendToAnim) return;
    for (const BoneTransformInfo& info : bones) {
        eng::GameObject* bone = info.Transform.get();
        if (!bone) continue;
        eng::Transform& t = bone->transform();
        t.setLocalPositionAndRotation(slerp(t.localPosition(), info.StoredPosition, BlendAmount),
                                      slerp(t.localRotation(), info.StoredRotation, BlendAmount));
    }
    BlendAmount = std::max(0.0f, BlendAmount - BlendSpeed * eng::Time::deltaTime());
    if (BlendAmount > 0) return;
    State = RagdollState::Animated;
    if (getUpWithoutClip_) {
        getUpWithoutClip_ = false;
        player->EnableMove();  // no clip's movement event will do it
    }
}

}  // namespace game
