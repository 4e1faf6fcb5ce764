/*
 * Describes the weapon enums and components to the engine's type registry, pairing text names with
 * enum values, fields and methods. One call covers the whole group: the two enums go in first,
 * followed by the component types, among them Weapon, whose FireMode and AimMode fields use those
 * enums. No object is created or changed here; the code only supplies descriptions.
 */
#include "weapons/weapon_types.h"

#include "platform/audio/audio_clip_codec.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/scene/codecs.h"
#include "platform/scene/type_info.h"
#include "player/cam_pivot_controller.h"
#include "weapons/ammo_box.h"
#include "weapons/weapon.h"
#include "weapons/weapon_aim_rotation_center.h"
#include "weapons/weapon_muzzle_flash.h"

namespace game {

// Members are passed as template arguments, so renaming one in its class stops this code
// compiling. The strings have no such check: anything that looks a member up by name depends on
// their exact spelling.
void registerWeaponTypes() {
    // The list is kept by hand, and a new enumerator compiles without an entry here. Shot() also
    // branches on these values: Shotgun fires pellets, while Auto and SemiAuto eject a casing
    // within the shot and BoltAction does not.
    eng::registerEnum<WeaponFireMode>("WeaponFireMode", {{"Auto", WeaponFireMode::Auto},
                                                         {"SemiAuto", WeaponFireMode::SemiAuto},
                                                         {"BoltAction", WeaponFireMode::BoltAction},
                                                         {"Shotgun", WeaponFireMode::Shotgun}});
    eng::registerEnum<WeaponAimMode>("WeaponAimMode", {{"None", WeaponAimMode::None},
                                                       {"CameraApproach", WeaponAimMode::CameraApproach},
                                                       {"Scope", WeaponAimMode::Scope}});
    // The five lists are parallel, so data that fills them must give them equal lengths and the
    // same order. The calls that add or remove an entry are not registered.
    eng::registerType<WeaponAimRotationCenter>("WeaponAimRotationCenter")
        .field<&WeaponAimRotationCenter::WeaponPositionName>("WeaponPositionName")
        .field<&WeaponAimRotationCenter::WeaponPositionTransform>("WeaponPositionTransform")
        .field<&WeaponAimRotationCenter::ID>("ID")
        .field<&WeaponAimRotationCenter::_storedLocalPositions>("_storedLocalPositions")
        .field<&WeaponAimRotationCenter::_storedLocalRotations>("_storedLocalRotations")
        .field<&WeaponAimRotationCenter::WeaponPositionsLengh>("WeaponPositionsLengh")
        .method<&WeaponAimRotationCenter::StoreLocalTransform>("StoreLocalTransform");
    // Tuning values and running state are registered side by side: Shot() itself rewrites
    // CanShoot, IsShooted, CurrentFireRateToShoot, BulletsAmounts and ShotErrorProbability. Shot()
    // also passes the text "WeaponRecoil" to invoke() for the delayed recoil, so that method's
    // name here and the text there must change together.
    eng::registerType<Weapon>("Weapon")
        .field<&Weapon::CrosshairHitMask>("CrosshairHitMask")
        .field<&Weapon::WeaponAimPositions>("WeaponAimPositions")
        .field<&Weapon::MyPivotCamera>("MyPivotCamera")
        .field<&Weapon::MyCamera>("MyCamera")
        .field<&Weapon::WeaponAudio>("WeaponAudio")
        .field<&Weapon::WeaponName>("WeaponName")
        .field<&Weapon::WeaponSwitchID>("WeaponSwitchID")
        .field<&Weapon::WeaponPositionID>("WeaponPositionID")
        .field<&Weapon::Unlocked>("Unlocked")
        .field<&Weapon::BulletsPerMagazine>("BulletsPerMagazine")
        .field<&Weapon::TotalBullets>("TotalBullets")
        .field<&Weapon::BulletsAmounts>("BulletsAmounts")
        .field<&Weapon::Fire_Rate>("Fire_Rate")
        .field<&Weapon::CurrentFireRateToShoot>("CurrentFireRateToShoot")
        .field<&Weapon::Precision>("Precision")
        .field<&Weapon::LossOfAccuracyPerShot>("LossOfAccuracyPerShot")
        .field<&Weapon::ShotErrorProbability>("ShotErrorProbability")
        .field<&Weapon::BulletPrefab>("BulletPrefab")
        .field<&Weapon::MuzzleFlashParticlePrefab>("MuzzleFlashParticlePrefab")
        .field<&Weapon::Shoot_Position>("Shoot_Position")
        .field<&Weapon::FireMode>("FireMode")
        .field<&Weapon::AimMode>("AimMode")
        .field<&Weapon::CameraAimingPosition>("CameraAimingPosition")
        .field<&Weapon::ScopeTexture>("ScopeTexture")
        .field<&Weapon::CameraFOV>("CameraFOV")
        .field<&Weapon::CanShoot>("CanShoot")
        .field<&Weapon::IsShooted>("IsShooted")
        .field<&Weapon::GenerateProceduralAnimation>("GenerateProceduralAnimation")
        .field<&Weapon::RecoilForce>("RecoilForce")
        .field<&Weapon::RecoilForceRotation>("RecoilForceRotation")
        .field<&Weapon::GunSlider>("GunSlider")
        .field<&Weapon::SliderMovementOffset>("SliderMovementOffset")
        .field<&Weapon::SliderStartLocalPosition>("SliderStartLocalPosition")
        .field<&Weapon::BulletCasingPrefab>("BulletCasingPrefab")
        .field<&Weapon::IK_Position_LeftHand>("IK_Position_LeftHand")
        .field<&Weapon::ShootAudio>("ShootAudio")
        .field<&Weapon::ReloadAudio>("ReloadAudio")
        .method<&Weapon::PullTrigger>("PullTrigger")
        .method<&Weapon::Shot>("Shot")
        .method<&Weapon::Reload>("Reload")
        .method<&Weapon::EmitBulletCasing>("EmitBulletCasing")
        .method<&Weapon::WeaponRecoil>("WeaponRecoil");
    eng::registerType<AmmoBox>("AmmoBox")
        .field<&AmmoBox::AmmoCount>("AmmoCount")
        .field<&AmmoBox::WeaponSwitchID>("WeaponSwitchID");
    // StarSize and StarColor are read once, in awake(), so later changes leave the built star as
    // it is; FlashSeconds is read at every update. The age and starting intensity are private
    // running state and stay unregistered.
    eng::registerType<MuzzleFlash>("MuzzleFlash")
        .field<&MuzzleFlash::FlashSeconds>("FlashSeconds")
        .field<&MuzzleFlash::StarSize>("StarSize")
        .field<&MuzzleFlash::StarColor>("StarColor");
}

}  // namespace game
