// The ragdoll's set-up, its per-frame state step and the switch between animated and physical bones.
#include "player/advanced_ragdoll_controller.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/transform.h"
#include "player/third_person_controller.h"
#include "vehicles/vehicle.h"

namespace game {
namespace {

constexpr float kRestSpeed = 0.01f;      // m/s: the hips slower than this count as come to rest
constexpr float kBellyProbeLength = 0.5f;  // m along the hips' forward axis
constexpr const char* kGetUpTimer = "SetWaitStablePositionInvoked";
constexpr const char* kBellyGroundLayers[] = {"Default", "Terrain", "Walls"};

uint32_t bellyGroundMask() {
    uint32_t mask = 0;
    for (const char* name : kBellyGroundLayers)
        if (const int layer = eng::layerFromName(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

}  // namespace

void AdvancedRagdollController::start() { StartAdvancedRagdollController(); }

void AdvancedRagdollController::StartAdvancedRagdollController() {
    player = getComponent<ThirdPersonController>();
    animator = getComponent<eng::Animator>();
    rigidBody = getComponent<eng::Rigidbody>();
    if (!player || !animator) {
        eng::log::warning("AdvancedRagdollController on \"" + gameObject().name() +
                          "\" needs an Animator and a ThirdPersonController; the ragdoll stays off");
        return;
    }
    eng::Transform* hips = animator->boneTransform(eng::HumanBone::Hips);
    eng::Rigidbody* hipsBody = hips ? hips->gameObject().getComponent<eng::Rigidbody>() : nullptr;
    if (!rigidBody || !hipsBody) {
        eng::log::warning("AdvancedRagdollController on \"" + gameObject().name() +
                          "\" needs a main body and a hips bone with a body; the ragdoll stays off");
        return;
    }
    Hips = &hips->gameObject();
    HipsParent = hips->parent() ? &hips->parent()->gameObject() : nullptr;
    HipsRigidbody = hipsBody;
    if (eng::Transform* head = animator->boneTransform(eng::HumanBone::Head)) Head = &head->gameObject();

    std::vector<eng::Rigidbody*> bodies;
    Hips->getComponentsInChildren<eng::Rigidbody>(bodies, true);
    RagdollBones.assign(bodies.begin(), bodies.end());
    AllBones.clear();
    bones.clear();
    collectBones(*Hips);

    bellyGroundMask_ = bellyGroundMask();
    ready_ = true;
    SetActiveRagdoll(false, false);
}

void AdvancedRagdollController::collectBones(eng::GameObject& bone) {
    AllBones.emplace_back(&bone);
    bones.push_back({.Transform = &bone, .StoredPosition = {}, .StoredRotation = eng::Quat::identity()});
    for (eng::Transform* child : bone.transform().children()) collectBones(child->gameObject());
}

void AdvancedRagdollController::update() {
    if (!ready_) return;
    if (RagdollWhenPressKeyG && eng::Input::getKeyDown(eng::KeyCode::G)) State = RagdollState::Ragdolled;
    RagdollStatesController();
}

void AdvancedRagdollController::fixedUpdate() {
    // Runs before the simulation of this step: from the next per-frame step on, the limp bodies' speed is
    // what the simulation made of them, not the velocity they were given when they went limp.
    if (RagdollEnabled) limpStepped_ = true;
}

void AdvancedRagdollController::lateUpdate() {
    if (ready_) BlendRagdollToAnimator();
}

void AdvancedRagdollController::RagdollStatesController() {
    ThirdPersonController& character = *player;
    if (State == RagdollState::Animated && !animator->enabled()) {
        SetActiveRagdoll(false, false);  // the animator back on, the bones following it
        character.DisableAllMove = false;
    }
    eng::PhysicsWorld* physics = eng::PhysicsWorld::of(gameObject().world());
    if (State == RagdollState::Ragdolled) {
        if (!RagdollEnabled) {
            SetActiveRagdoll(true, true);
            // The bodies become dynamic while the hips still hang under the root: a rebuild still pending
            // when the hips leave the root's hierarchy would miss them.
            if (physics) physics->syncTransforms();
            Hips->transform().setParent(nullptr);
        }
        // Only once the simulation has moved the limp body: at the switch its speed is still the
        // character's (or nothing at all when standing), and a standing body would start its timer at once.
        const bool atRest = limpStepped_ && length(HipsRigidbody->velocity()) < kRestSpeed;
        if (atRest && !isInvoking(kGetUpTimer)) invoke(kGetUpTimer, TimeToGetUp);
        if (hipsDetached()) SetTransformRotationToBodyDirection();
        followLimpBody();
    }
    if (State == RagdollState::WaitStablePosition) {
        Hips->transform().setParent(hipsParent());
        storeLyingPose();
        GetUp();
        State = RagdollState::BlendToAnim;
    }
    eng::RaycastHit hit;
    const eng::Transform& hips = Hips->transform();
    // Trigger volumes (a "RagdollZone" the body lies in) are no ground to lie on.
    GetUpFromBelly = physics && physics->raycast(hips.position(), hips.forward(), hit, kBellyProbeLength,
                                                 bellyGroundMask_, eng::QueryTriggerInteraction::Ignore);
}

void AdvancedRagdollController::SetActiveRagdoll(bool Enabled, bool Inertia) {
    for (const eng::Ref<eng::Rigidbody>& b : RagdollBones)
        if (eng::Rigidbody* body = b.get()) body->setIsKinematic(!Enabled);
    RagdollEnabled = Enabled;
    limpStepped_ = false;
    animator->setEnabled(!Enabled);
    eng::Rigidbody& main = *rigidBody;
    if (Inertia) {
        const eng::Vec3 velocity = main.velocity();
        for (const eng::Ref<eng::Rigidbody>& b : RagdollBones) {
            eng::Rigidbody* body = b.get();
            if (!body) continue;
            body->setVelocity(velocity);
            body->setAngularVelocity({});
            body->setAngularDrag(RagdollDrag);
        }
    }
    if (Enabled) {
        ThirdPersonController& character = *player;
        character.DisableLocomotion();
        character.IsDriving = false;
        if (Vehicle* vehicle = character.VehicleInArea.get()) vehicle->IsOn = false;
        main.setIsKinematic(true);
    } else {
        main.setIsKinematic(false);
    }
    main.setCollisionDetectionMode(eng::CollisionDetectionMode::ContinuousSpeculative);
    if (eng::CapsuleCollider* collider = capsule()) collider->setEnabled(true);
}

void AdvancedRagdollController::SetWaitStablePositionInvoked() {
    // Death is final: a get-up timer started before the character died (a "RagdollZone" fall) must not
    // stand the dead body up.
    if (const ThirdPersonController* character = player.get(); character && character->IsDead) return;
    State = RagdollState::WaitStablePosition;
}

void AdvancedRagdollController::followLimpBody() { transform().setPosition(Hips->transform().position()); }

void AdvancedRagdollController::storeLyingPose() {
    for (BoneTransformInfo& info : bones) {
        const eng::GameObject* bone = info.Transform.get();
        if (!bone) continue;
        info.StoredPosition = bone->transform().localPosition();
        info.StoredRotation = bone->transform().localRotation();
    }
}

eng::Transform* AdvancedRagdollController::hipsParent() const {
    eng::GameObject* parent = HipsParent.get();
    return parent ? &parent->transform() : nullptr;
}

bool AdvancedRagdollController::hipsDetached() const { return Hips->transform().parent() != hipsParent(); }

eng::CapsuleCollider* AdvancedRagdollController::capsule() const { return getComponent<eng::CapsuleCollider>(); }

}  // namespace game
