// The camera rig's after-frame work: the pivot follows the player, then the camera is framed, kept on its
// orbit around the pivot and out of walls, and the player's meshes fade out while the camera is very close
// to them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "player/cam_pivot_controller.h"
#include "player/camera_math.h"
#include "player/third_person_controller.h"
#include "vehicles/vehicle.h"
#include "weapons/weapon.h"

namespace game {
namespace {

constexpr float kAimFovRate = 15;       // field of view toward the weapon's sight, per second
constexpr float kNormalFovRate = 10;    // and back to the normal view
constexpr float kDistanceRate = 5;      // camera distance blend, per second
constexpr float kDeathSideOffset = 1;   // the death view looks from a little to the right
constexpr float kWallTestShare = 0.5f;  // the on-foot wall test starts halfway to the camera's offset

bool aimsThroughSight(const ThirdPersonController& player, bool aiming) {
    const Weapon* weapon = player.weaponInHand();
    return aiming && weapon && weapon->AimMode != WeaponAimMode::None;
}

bool belongsToWeapon(const eng::Transform& node) {
    for (const eng::Transform* t = &node; t; t = t->parent())
        if (t->gameObject().getComponent<Weapon>()) return true;
    return false;
}

}  // namespace

eng::Vec3 CamPivotController::spinePosition(const ThirdPersonController& player) const {
    const eng::GameObject* spine = SpineTarget.get();
    return spine ? spine->transform().position() : player.transform().position();
}

void CamPivotController::lateUpdate() {
    ThirdPersonController* player = PlayerTarget.get();
    if (!player) return;
    if (!SpineTarget) SpineTarget = player->HumanoidSpine;  // the character may resolve its bone after us
    const float dt = eng::Time::deltaTime();
    if (!player->IsDead) follow(*player, dt);
    placeCamera(*player, dt);
}

// The follow rule is approach(pivot, target, MovementSpeed x physics step) once per physics step. Run in
// the physics step it would move the pivot only on frames that have a step: at 60 frames per second on
// 50 steps per second every sixth frame stands still and the view judders. So it runs here, after the
// animation pass, against the pose the player is drawn at (the interpolated body when its Rigidbody
// interpolates), with the per-step rate turned into the same decay per second of game time.
void CamPivotController::follow(const ThirdPersonController& player, float dt) {
    const eng::Transform& body = player.transform();
    eng::Vec3 target = spinePosition(player) + body.up() * TargetHeight;
    if (const Vehicle* vehicle = drivenVehicle(player)) {
        const eng::Transform& car = vehicle->transform();
        target = car.position() + body.up() * Y_adjustDriving + car.forward() * Z_adjustDriving;
    }
    eng::Transform& pivot = transform();
    const float share = followBlend(MovementSpeed, eng::Time::fixedDeltaTime(), dt);
    pivot.setPosition(eng::approach(pivot.position(), target, share));
}

void CamPivotController::placeCamera(ThirdPersonController& player, float dt) {
    eng::Camera* camera = mCamera.get();
    if (!camera) return;
    eng::Transform& pivot = transform();
    eng::Transform& view = camera->transform();

    // How far from the pivot this frame's framing may put the camera. Left unplaced, it is still at last
    // frame's sight, by the gun in hand.
    float orbit = kHeldWeaponReach;

    // On foot; Aiming still holds last frame's value here.
    if (!player.IsDriving && !Aiming) {
        view.setPosition(pivot.position() - pivot.forward() * ActualDistance + pivot.right() * X_adjust +
                         pivot.up() * Y_adjust);
        orbit = eng::length(eng::Vec3{X_adjust, Y_adjust, ActualDistance});
    }

    Aiming = player.IsAiming;
    const bool atSight = aimsThroughSight(player, Aiming);
    if (atSight) {
        const Weapon& weapon = *player.weaponInHand();
        const eng::Transform& gun = weapon.transform();
        const eng::Vec3 offset = weapon.CameraAimingPosition;
        view.setPosition(gun.position() + gun.right() * offset.x + gun.up() * offset.y + pivot.forward() * offset.z);
        orbit = kHeldWeaponReach + eng::length(offset);
        camera->fieldOfView = eng::mathf::approach(camera->fieldOfView, weapon.CameraFOV, kAimFovRate * dt);
    } else {
        camera->fieldOfView = eng::mathf::approach(camera->fieldOfView, StartCameraFOV, kNormalFovRate * dt);
    }

    if (player.IsDead) {
        const eng::Vec3 spine = spinePosition(player);
        pivot.setPosition(spine);
        view.setPosition(spine - pivot.forward() * Distance + pivot.right() * kDeathSideOffset);
        view.lookAt(spine);
        orbit = eng::length(eng::Vec3{kDeathSideOffset, 0, Distance});
    }

    const float distance = player.IsArmed ? IsArmedDistance : Distance;
    ActualDistance = eng::mathf::approach(ActualDistance, distance, kDistanceRate * dt);

    const Vehicle* vehicle = drivenVehicle(player);
    if (vehicle) {
        const bool motorcycle = vehicle->TypeOfVehicle == Vehicle::VehicleType::Motorcycle;
        const float behind = motorcycle ? DistanceMotocycleDriving : DistanceCarDriving;
        view.setPosition(pivot.position() - pivot.forward() * behind + pivot.right() * X_adjustDriving +
                         pivot.up() * Y_adjustDriving);
        orbit = eng::length(eng::Vec3{X_adjustDriving, Y_adjustDriving, behind});
    }

    keepOnOrbit(orbit);
    keepOutOfWalls(vehicle != nullptr);
    // The sight framing is placed by the weapon's own settings; the body stays drawn there.
    fadePlayerWhenClose(player, !atSight);
}

// Before the wall test, so the test runs from the pivot to a camera that is near it.
void CamPivotController::keepOnOrbit(float radius) {
    eng::Transform& view = mCamera->transform();
    const eng::Transform& pivot = transform();
    const eng::Vec3 placed = view.position();
    const std::optional<eng::Vec3> kept =
        pulledOntoOrbit(pivot.position(), placed, radius, pivot.position() - pivot.forward() * radius);
    if (!kept) return;
    view.setPosition(*kept);
    if (warnedOffOrbit_) return;  // a pose gone wrong tends to stay wrong: one line, not one per frame
    warnedOffOrbit_ = true;
    char line[160];
    std::snprintf(line, sizeof line, "CamPivotController: the camera was placed %.2f m from the pivot, past its %.2f m "
                  "orbit; kept on the orbit", eng::distance(placed, pivot.position()), radius);
    eng::log::warning(line);
}

void CamPivotController::keepOutOfWalls(bool driving) {
    const eng::PhysicsWorld* physics = eng::PhysicsWorld::of(gameObject().world());
    eng::Camera* camera = mCamera.get();
    if (!physics || !camera) return;
    const eng::Transform& pivot = transform();
    eng::Transform& view = camera->transform();
    const eng::Vec3 from = driving ? pivot.position()
                                   : pivot.position() + pivot.right() * (X_adjust * kWallTestShare) +
                                         pivot.up() * (Y_adjust * kWallTestShare);
    const int mask = driving ? CameraCollisionDrivingLayer : CameraCollisionLayer;
    eng::RaycastHit hit;
    // Trigger volumes are zones, not walls.
    const auto layers = static_cast<uint32_t>(mask);
    if (physics->linecast(from, view.position(), hit, layers, eng::QueryTriggerInteraction::Ignore))
        view.setPosition(hit.point + hit.normal * kWallClearance);
}

namespace {

// The body's renderers of one kind, the weapons left out.
template <typename Renderer>
void collectBodyRenderers(const ThirdPersonController& player, std::vector<eng::Ref<eng::Component>>& out) {
    std::vector<Renderer*> found;
    player.gameObject().getComponentsInChildren<Renderer>(found, true);
    for (Renderer* r : found)
        if (!belongsToWeapon(r->transform())) out.emplace_back(r);
}

eng::Bounds rendererBounds(const eng::Component& renderer) {
    if (const auto* mesh = dynamic_cast<const eng::MeshRenderer*>(&renderer)) return mesh->worldBounds();
    return static_cast<const eng::SkinnedMeshRenderer&>(renderer).worldBounds();
}

}  // namespace

void CamPivotController::fadePlayerWhenClose(const ThirdPersonController& player, bool allowed) {
    const eng::Camera* camera = mCamera.get();
    if (!camera) return;
    if (!meshesCollected_) {
        collectBodyRenderers<eng::MeshRenderer>(player, bodyMeshes_);
        collectBodyRenderers<eng::SkinnedMeshRenderer>(player, bodyMeshes_);
        meshesCollected_ = true;
    }
    fadedNow_.clear();
    for (const eng::Ref<eng::Component>& ref : bodyMeshes_)
        if (eng::Component* mesh = ref.get()) fadedNow_.push_back(mesh);
    if (const Weapon* weapon = player.weaponInHand()) {
        weaponMeshes_.clear();
        weapon->gameObject().getComponentsInChildren<eng::MeshRenderer>(weaponMeshes_, true);
        fadedNow_.insert(fadedNow_.end(), weaponMeshes_.begin(), weaponMeshes_.end());
    }
    float alpha = 1;
    if (allowed) {
        const eng::Vec3 eye = camera->transform().position();
        float nearest = kFadeStartDistance * kFadeStartDistance;
        for (const eng::Component* mesh : fadedNow_) nearest = std::min(nearest, rendererBounds(*mesh).sqrDistance(eye));
        alpha = fadeAlphaAt(std::sqrt(nearest));
    }
    applyFade(fade_, fadedNow_, alpha);
}

void CamPivotController::onDisable() { clearFade(fade_); }

}  // namespace game
