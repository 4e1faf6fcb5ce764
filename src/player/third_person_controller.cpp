/*
 * Sets up the character and fixes the order in which its per-frame and physics steps run. start
 * finds the components and scene objects the steps share, hides the carried weapons and creates
 * helper objects. After that update works through input, actions and weapon steps while
 * fixedUpdate moves the body. Two flags gate this: IsDead ends both paths early, and
 * DisableAllMove skips the frame's control steps but not the death check.
 */
#include "player/third_person_controller.h"

#include <span>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/advanced_ragdoll_controller.h"
#include "player/cam_pivot_controller.h"
#include "player/game_manager_and_ui.h"
#include "weapons/weapon.h"
#include "weapons/weapon_aim_rotation_center.h"

namespace game {
namespace {

// The pick-up ray stops at these layers, so a wall or vehicle hides a gun behind it; pickUpWeapon
// then accepts only a hit on the weapon layer.
constexpr const char* kWeaponLayerNames[] = {"Default", "Terrain", "Vehicle Mesh Collider", "Walls", "Weapon"};

// Sets one bit per layer found: layers 0 and 14 give 1 + 16384 = 16385. An unknown name adds
// nothing, since shifting by a negative number is undefined.
int layerMaskOf(std::span<const char* const> names) {
    int mask = 0;
    for (const char* name : names)
        if (const int layer = eng::layerFromName(name); layer >= 0) mask |= 1 << layer;
    return mask;
}

}  // namespace

void ThirdPersonController::start() {
    anim = getComponent<eng::Animator>();
    rb = getComponent<eng::Rigidbody>();
    AudioS = getComponent<eng::AudioSource>();
    advancedRagdollController = getComponent<AdvancedRagdollController>();
    // The later steps use anim and rb without testing them, so the component must not run when
    // either is absent.
    if (!anim || !rb) {
        eng::log::error("ThirdPersonController on \"" + gameObject().name() +
                        "\" needs an Animator and a Rigidbody; it stays still");
        setEnabled(false);
        return;
    }
    // The code sets the velocity and the facing; the simulation must never tip the body over.
    rb->setConstraints(rb->constraints() | eng::kFreezeRotation);

    const eng::World* world = gameObject().world();
    Game = world->findObjectOfType<GameManagerAndUI>();
    MyPivotCamera = world->findObjectOfType<CamPivotController>();
    const std::vector<eng::Camera*> cameras = eng::Camera::allCameras();
    MyCamera = cameras.empty() ? nullptr : cameras.front();
    if (!MyCamera) eng::log::warning("ThirdPersonController: no camera in the scene; movement follows the world axes");
    if (eng::GameObject* holder = PivotWeapons.get()) WeaponPositions = holder->getComponent<WeaponAimRotationCenter>();
    // A spine assigned in the scene wins; the rig's bones are only a fallback and may both be
    // absent.
    if (!HumanoidSpine) {
        eng::Transform* chest = anim->boneTransform(eng::HumanBone::UpperChest);
        if (!chest) chest = anim->boneTransform(eng::HumanBone::Chest);
        if (chest) HumanoidSpine = &chest->gameObject();
    }

    WeaponID = -1;
    WeaponInUse = nullptr;
    WeaponLayer = layerMaskOf(kWeaponLayerNames);
    // Empty slots are skipped but keep their place, because WeaponID and WeaponSwitchID are
    // indices into this list. Layer 0 keeps a carried gun from passing pickUpWeapon's layer test.
    for (const eng::Ref<Weapon>& w : Weapons) {
        Weapon* weapon = w.get();
        if (!weapon) continue;
        eng::GameObject& object = weapon->gameObject();
        object.setLayer(0);
        if (auto* collider = object.getComponent<eng::Collider>()) collider->setEnabled(false);
        object.setActive(false);
    }
    createHelpers();
}

// The helpers are children of the character, so they travel with it and start at its own position
// and rotation.
void ThirdPersonController::createHelpers() {
    eng::World& world = *gameObject().world();
    const auto helper = [&](const char* name) {
        eng::GameObject& o = world.createObject(name, &transform());
        o.setFlags(eng::kHidden | eng::kDontSave);
        o.transform().setLocalPositionAndRotation({}, eng::Quat::identity());
        return eng::Ref<eng::GameObject>(&o);
    };
    DirectionTransform = helper("Direction Transform");
    IKPositionLeftHand = helper("Left Hand IK Target");
    IKPositionRightHand = helper("Right Hand IK Target");
}

// Death is detected before the input is read and the actions are read after it; the weapon, vehicle,
// pick-up and hand steps follow the turning and the footsteps.
void ThirdPersonController::update() {
    if (IsDead) {
        holdDeadPose();
        return;
    }
    const float dt = eng::Time::deltaTime();
    detectDeath();  // also while locked: a body lying limp dies where it lies instead of after getting up
    if (!DisableAllMove) {
        interpretInput(dt);
        readActionInput(dt);
        rotate(dt);
        playFootsteps(dt);
        controlWeapon();
        controlDriving();
        pickUpWeapon();
        controlHandIK(dt);
    }
    // Tested again instead of using an else, so a lock set during the steps above drops the armed
    // layer in the same frame.
    if (DisableAllMove) dropArmedLayerWhileLocked();
}

void ThirdPersonController::fixedUpdate() {
    // Only death stops the physics step here; moveBody and assistSteps are still called while
    // DisableAllMove is set.
    if (IsDead) return;
    const float dt = eng::Time::deltaTime();
    moveBody(dt);
    assistSteps(dt);
}

// IsArmedWeight is left alone, so the next setArmedLayer call sends the stored weight to the
// animator again.
void ThirdPersonController::dropArmedLayerWhileLocked() {
    anim->setLayerWeight(1, 0);
    WeightIK = 0;
}

// --- Operations other parts call ---

void ThirdPersonController::DisableLocomotion() {
    DisableAllMove = true;
    // interpretInput is skipped while locked, so without these resets the last speed and axes
    // would persist.
    VelocityMultiplier = 0;
    VerticalY = 0;
    HorizontalX = 0;
}

void ThirdPersonController::DisableLocomotionForTime(float time) {
    DisableLocomotion();
    // EnableMove is called by name, so this string must change along with the method.
    invoke("EnableMove", time);
}

void ThirdPersonController::EnableMove() { DisableAllMove = false; }

// --- Clip events and timed calls ---

void ThirdPersonController::roll() {
    // Hand IK stays off during the roll until rollout turns it back on; _disableroll clears only
    // the rolling flag.
    IsRolling = true;
    InverseKinematics = false;
}

void ThirdPersonController::rollout() {
    IsRolling = false;
    CanMove = true;
    InverseKinematics = true;
}

void ThirdPersonController::nomove() { CanMove = false; }

// Lifts both the lock and the CanMove block, whereas EnableMove lifts the lock alone.
void ThirdPersonController::move() {
    DisableAllMove = false;
    CanMove = true;
}

void ThirdPersonController::_disablejump() { IsJumping = false; }

void ThirdPersonController::_disableroll() { IsRolling = false; }

// --- Helpers ---

Weapon* ThirdPersonController::weaponInHand() const { return WeaponInUse.get(); }

// Falls back to the body's own facing when the heading helper does not exist.
eng::Vec3 ThirdPersonController::headingForward() const {
    const eng::GameObject* heading = DirectionTransform.get();
    return heading ? heading->transform().forward() : transform().forward();
}

// Pass a vector with no vertical part, since its y would be added to the current one. For an
// upright body falling at 2, (3,0,0) becomes (3,-2,0).
void ThirdPersonController::setVelocityKeepingVertical(eng::Vec3 horizontal) {
    rb->setVelocity(horizontal + transform().up() * rb->velocity().y);
}

void ThirdPersonController::setArmedLayer() {
    anim->setLayerWeight(1, IsArmedWeight);
    anim->setBool("armed", IsArmed);
}

bool ThirdPersonController::castGroundRay(eng::Vec3 origin, eng::Vec3 direction, float distance,
                                          eng::RaycastHit& hit) const {
    const eng::PhysicsWorld* physics = eng::PhysicsWorld::of(gameObject().world());
    // Without a physics world the ray is not cast and hit stays as the caller passed it.
    return physics && physics->raycast(origin, direction, hit, distance, static_cast<uint32_t>(WhatIsGround),
                                       eng::QueryTriggerInteraction::Ignore);
}

}  // namespace game
