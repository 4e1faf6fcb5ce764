// The shot of a weapon: the aim ray from the camera, the bullets or pellets spawned at the muzzle, the
// muzzle flash, the spent casing, the slide kick, the timed recoil and the sound.
#include <algorithm>
#include <array>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/math/quat.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "player/cam_pivot_controller.h"
#include "player/third_person_controller.h"
#include "weapons/bullet.h"
#include "weapons/weapon.h"

namespace game {

namespace {

// Closer than this the muzzle cannot sensibly look at the aimed point and keeps its rotation.
constexpr float kMinLookDistanceSqr = 1e-8f;
// Enough for the holder's own bones along the ray and the first real surface behind them.
constexpr size_t kAimRayHits = 8;

eng::Vec3 randomOffset(float halfWidth) {
    eng::Random& random = eng::gameRandom();
    return {random.range(-halfWidth, halfWidth), random.range(-halfWidth, halfWidth),
            random.range(-halfWidth, halfWidth)};
}

void lookAtUnlessThere(eng::Transform& muzzle, eng::Vec3 target) {
    if (eng::sqrLength(target - muzzle.position()) < kMinLookDistanceSqr) return;
    muzzle.lookAt(target);
}

// The camera's rotation with each component shaken by up to `scatter`, normalised so that a pellet never
// gets a stretched (or, at worst, zero) rotation.
eng::Quat scatteredRotation(eng::Quat rotation, float scatter) {
    eng::Random& random = eng::gameRandom();
    const eng::Quat shaken{rotation.x + random.range(-scatter, scatter), rotation.y + random.range(-scatter, scatter),
                           rotation.z + random.range(-scatter, scatter), rotation.w + random.range(-scatter, scatter)};
    return eng::isZero(shaken) ? rotation : eng::normalize(shaken);
}

}  // namespace

void Weapon::Shot() {
    const eng::Camera* camera = MyCamera.get();
    eng::GameObject* muzzleObject = Shoot_Position.get();
    if (!camera || !muzzleObject) {
        eng::log::warning(WeaponName + ": no camera or no Shoot_Position; shot skipped");
        return;
    }
    eng::World& world = *gameObject().world();
    const eng::PhysicsWorld* physics = eng::PhysicsWorld::of(&world);
    const eng::Transform& view = camera->transform();
    eng::Transform& muzzle = muzzleObject->transform();
    const CamPivotController* rig = MyPivotCamera.get();

    // The ray starts ahead of the character, so it never strikes the player's own body.
    const eng::Vec3 origin = view.position() + view.forward() * ((rig ? rig->Distance : 0) * 0.5f);
    // The holder's own ragdoll bones share the enemies' hit layer; the aim looks past them.
    const auto* holderController = gameObject().getComponentInParent<ThirdPersonController>();
    const eng::Transform* holder = holderController ? &holderController->transform() : nullptr;
    const auto aim = [&](eng::Vec3 direction, eng::RaycastHit& hit) {
        if (!physics) return false;
        std::array<eng::RaycastHit, kAimRayHits> hits;
        const int count = physics->raycastAll(origin, eng::normalize(direction), hits, kAimRayLength,
                                              static_cast<uint32_t>(CrosshairHitMask));
        for (int i = 0; i < count; ++i) {
            if (holder && hits[i].gameObject && hits[i].gameObject->transform().isChildOf(*holder)) continue;
            hit = hits[i];
            return true;
        }
        return false;
    };
    const auto spawnBullet = [&](eng::Vec3 position, eng::Quat rotation, const eng::RaycastHit* hit) {
        const eng::GameObject* prototype = BulletPrefab.get();
        if (!prototype) return;
        eng::GameObject& copy = world.instantiate(*prototype, position, rotation);
        if (auto* bullet = copy.getComponent<Bullet>()) {
            bullet->FinalPoint = hit ? hit->point : eng::Vec3{};
            bullet->DestroyBulletRotation = hit ? hit->normal : eng::Vec3{};
        }
        world.destroy(copy, kBulletLifetime);
    };

    if (FireMode != WeaponFireMode::Shotgun) {
        eng::RaycastHit hit;
        const bool struck = aim(view.forward() + randomOffset(ShotErrorProbability * 0.5f), hit);
        if (struck) lookAtUnlessThere(muzzle, hit.point);
        else muzzle.setRotation(view.rotation());
        ShotErrorProbability += LossOfAccuracyPerShot;
        spawnBullet(muzzle.position(), muzzle.rotation(), struck ? &hit : nullptr);
        if (FireMode == WeaponFireMode::Auto || FireMode == WeaponFireMode::SemiAuto) EmitBulletCasing();
    } else {
        const float scatter = LossOfAccuracyPerShot;
        for (int pellet = 0; pellet < kShotgunPellets; ++pellet) {
            eng::RaycastHit hit;
            const bool struck = aim(view.forward() + randomOffset(scatter), hit);
            ShotErrorProbability += 5 * scatter;
            if (struck) {
                lookAtUnlessThere(muzzle, hit.point);
                spawnBullet(muzzle.position(), muzzle.rotation(), &hit);
            } else {
                spawnBullet(muzzle.position(), scatteredRotation(view.rotation(), scatter), nullptr);
            }
        }
    }

    IsShooted = true;
    muzzle.setRotation(view.rotation());
    if (const eng::GameObject* flash = MuzzleFlashParticlePrefab.get()) {
        eng::GameObject& copy = world.instantiate(*flash, muzzle.position(), muzzle.rotation(), &transform());
        world.destroy(copy, kMuzzleFlashSeconds);
    }
    CanShoot = false;
    CurrentFireRateToShoot = 0;
    BulletsAmounts = std::max(0, BulletsAmounts - 1);  // one cartridge per shot, also for six pellets

    if (GenerateProceduralAnimation) {
        if (eng::GameObject* slider = GunSlider.get())
            slider->transform().setLocalPosition(SliderStartLocalPosition - eng::Vec3{0, 0, SliderMovementOffset});
        invoke("WeaponRecoil", kRecoilDelay);
    }
    if (eng::AudioSource* audio = WeaponAudio.get(); audio && ShootAudio) {
        audio->pitch = eng::engineRandom(eng::EngineStream::Audio).range(0.9f, 1.1f);
        audio->playOneShot(ShootAudio);
    }
}

void Weapon::EmitBulletCasing() {
    const eng::GameObject* prototype = BulletCasingPrefab.get();
    if (!prototype) return;
    // Casings appear at the slide; a gun without one ejects at the muzzle instead.
    const eng::GameObject* from = GunSlider.get();
    if (!from) from = Shoot_Position.get();
    const eng::Vec3 position = from ? from->transform().position() : transform().position();
    eng::World& world = *gameObject().world();
    eng::GameObject& casing = world.instantiate(*prototype, position, transform().rotation());
    casing.setFlags(casing.flags() | eng::kHidden);
    world.destroy(casing, kCasingSeconds);
}

}  // namespace game
