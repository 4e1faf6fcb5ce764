#include "weapons/weapon.h"

#include <cstddef>

#include "platform/audio/audio_source.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/cam_pivot_controller.h"
#include "player/third_person_controller.h"
#include "weapons/weapon_aim_rotation_center.h"

namespace game {

void Weapon::start() {
    eng::World& world = *gameObject().world();
    if (auto* rig = world.findObjectOfType<CamPivotController>()) {
        MyPivotCamera = rig;
        MyCamera = rig->mCamera ? rig->mCamera : eng::Ref<eng::Camera>(rig->gameObject().getComponentInChildren<eng::Camera>());
    }
    WeaponAimPositions = world.findObjectOfType<WeaponAimRotationCenter>();
    if (auto* player = world.findObjectOfType<ThirdPersonController>()) CrosshairHitMask = player->CrosshairHitMask;
    WeaponAudio = getComponent<eng::AudioSource>();
    if (eng::GameObject* slider = GunSlider.get()) SliderStartLocalPosition = slider->transform().localPosition();
    CurrentFireRateToShoot = Fire_Rate;
}

void Weapon::update() {
    WeaponControl();
    if (GenerateProceduralAnimation) ProceduralAnimation();
}

void Weapon::PullTrigger() {
    if (!CanShoot) return;
    Shot();
    IsShooted = true;
}

void Weapon::WeaponControl() {
    const float dt = eng::Time::deltaTime();
    if (!CanShoot) {
        CurrentFireRateToShoot += dt;
        if (CurrentFireRateToShoot >= Fire_Rate) {
            CanShoot = true;
            IsShooted = false;
            CurrentFireRateToShoot = 0;
        }
    }
    if (BulletsAmounts == 0) {
        CurrentFireRateToShoot = 0;
        CanShoot = false;
    }
    ShotErrorProbability = eng::mathf::approach(ShotErrorProbability, 0, Precision * dt);
}

eng::GameObject* Weapon::aimPositionNode() const {
    const WeaponAimRotationCenter* holder = WeaponAimPositions.get();
    return holder ? holder->positionNode(WeaponPositionID) : nullptr;
}

void Weapon::ProceduralAnimation() {
    const float dt = eng::Time::deltaTime();
    const WeaponAimRotationCenter* holder = WeaponAimPositions.get();
    eng::GameObject* node = aimPositionNode();
    const auto index = static_cast<std::size_t>(WeaponPositionID);
    // A node whose rest pose was never stored (added after the holder started) is left where it is.
    if (node && index < holder->_storedLocalPositions.size() && index < holder->_storedLocalRotations.size()) {
        eng::Transform& t = node->transform();
        t.setLocalPosition(eng::approach(t.localPosition(), holder->_storedLocalPositions[index], kReturnRate * dt));
        t.setLocalRotation(eng::lerp(t.localRotation(), holder->_storedLocalRotations[index], kReturnRate * dt));
    }
    // The slide stays back on an empty magazine; a bolt is worked by the "pullbolt" clip instead.
    eng::GameObject* slider = GunSlider.get();
    if (slider && BulletsAmounts > 0 && FireMode != WeaponFireMode::BoltAction) {
        eng::Transform& t = slider->transform();
        t.setLocalPosition(eng::moveTowards(t.localPosition(), SliderStartLocalPosition, kSliderReturnSpeed * dt));
    }
}

// The clip event "WeaponRecoil" of the player kicks the view by the same amount the other way
// (-20 x RecoilForce), so a fire clip carrying that event would cancel this kick. Both rules are kept, and
// no fire clip carries the event: the kick below is what the player feels.
void Weapon::WeaponRecoil() {
    if (eng::GameObject* node = aimPositionNode()) {
        node->transform().translate({0, 0, -RecoilForce}, eng::Space::Self);
        node->transform().rotate(eng::Vec3::up(), -RecoilForceRotation, eng::Space::Self);
    }
    if (CamPivotController* rig = MyPivotCamera.get(); rig && rig->CameraShakeWhenShooting)
        rig->rotX += rig->CameraShakeSensibility * RecoilForce * 20;
}

void Weapon::Reload() {
    if (BulletsAmounts < BulletsPerMagazine && TotalBullets > 0) {
        // Rounds still in the magazine are not returned to the reserve.
        if (TotalBullets < BulletsPerMagazine) {
            BulletsAmounts = TotalBullets;
            TotalBullets = 0;
        } else {
            BulletsAmounts = BulletsPerMagazine;
            TotalBullets -= BulletsPerMagazine;
        }
    }
    if (eng::AudioSource* audio = WeaponAudio.get(); audio && ReloadAudio) audio->playOneShot(ReloadAudio);
}

}  // namespace game
