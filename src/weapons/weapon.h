#pragma once
// Weapon: a firearm in the player character's hand. Every gun the character can use sits in its hand in
// the scene (the character's `Weapons`, index = `WeaponSwitchID`), parented to one of the aim-position
// nodes of the weapon holder (`WeaponAimRotationCenter`) and hidden until selected; copies lying in the
// level on layer 14 ("Weapon") are picked up by the player. A weapon owns its ammunition (magazine and
// reserve), its rate of fire and spread, the shot (an aim ray from the camera, bullets spawned at the
// muzzle, muzzle flash, spent casing, sound) and a small procedural animation (recoil of its aim-position
// node and a moving slide).
//
// Per frame: WeaponControl() (fire-rate timer, spread recovery), then ProceduralAnimation() when
// GenerateProceduralAnimation. The player calls PullTrigger() (and Shot() directly for its semi-automatic
// tap rule), Reload() from the "reload" clip event and EmitBulletCasing() from the "bulletcasing" one.
// The HUD and the camera rig read WeaponName, BulletsAmounts, TotalBullets, ShotErrorProbability,
// AimMode, ScopeTexture, CameraAimingPosition and CameraFOV.
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace eng {
class AudioSource;
class Camera;
}  // namespace eng

namespace game {

class CamPivotController;
class WeaponAimRotationCenter;

enum class WeaponFireMode {
    Auto = 0,        // fires while the trigger is held
    SemiAuto = 1,    // one shot per pull (the player also fires on a quick tap)
    BoltAction = 2,  // the bolt is pulled by a clip ("pullbolt"), which also ejects the casing
    Shotgun = 3,     // six pellets per cartridge, no casing
};

enum class WeaponAimMode {
    None = 0,            // cannot aim
    CameraApproach = 1,  // the camera moves to CameraAimingPosition while aiming
    Scope = 2,           // as CameraApproach, and the HUD shows ScopeTexture
};

class Weapon : public eng::Component {
public:
    // --- References, found at start ---
    int CrosshairHitMask = 0;  // layers the aim ray hits; copied from the player character
    eng::Ref<WeaponAimRotationCenter> WeaponAimPositions;  // the first aim-position holder in the scene
    eng::Ref<CamPivotController> MyPivotCamera;            // the first camera rig in the scene
    eng::Ref<eng::Camera> MyCamera;                        // the rig's camera
    eng::Ref<eng::AudioSource> WeaponAudio;                // own audio source (shot and reload sounds)

    // --- Identity (scene) ---
    std::string WeaponName;    // shown by the HUD
    int WeaponSwitchID = 0;    // index of this weapon in the character's Weapons
    int WeaponPositionID = 0;  // index of this weapon's aim-position node in WeaponAimPositions
    bool Unlocked = false;     // may be selected by switching

    // --- Ammunition ---
    int BulletsPerMagazine = 10;  // magazine size
    int TotalBullets = 150;       // reserve cartridges
    int BulletsAmounts = 10;      // cartridges in the magazine

    // --- Rate of fire and spread ---
    float Fire_Rate = 0.3f;               // seconds between shots
    float CurrentFireRateToShoot = 0;     // time since the last shot; Fire_Rate at start
    float Precision = 0.5f;               // spread recovery rate
    float LossOfAccuracyPerShot = 1;      // spread added per shot; the shotgun's pellet scatter
    float ShotErrorProbability = 0;       // current spread

    // --- Shot (scene) ---
    eng::Ref<eng::GameObject> BulletPrefab;               // bullet template (with a Bullet component)
    eng::Ref<eng::GameObject> MuzzleFlashParticlePrefab;  // muzzle flash template
    eng::Ref<eng::GameObject> Shoot_Position;             // the muzzle
    WeaponFireMode FireMode = WeaponFireMode::Auto;

    // --- Aiming ---
    WeaponAimMode AimMode = WeaponAimMode::None;
    // Camera offset while aiming: x along the weapon's right axis, y along its up axis, z along the rig's
    // forward axis.
    eng::Vec3 CameraAimingPosition{0, 0.1f, -0.2f};
    std::string ScopeTexture;  // sprite name of the scope overlay
    float CameraFOV = 30;      // field of view while aiming

    // --- State ---
    bool CanShoot = false;   // the fire-rate timer allows a shot
    bool IsShooted = false;  // a shot was fired and the fire-rate timer has not yet expired

    // --- Procedural animation ---
    bool GenerateProceduralAnimation = true;
    float RecoilForce = 0.1f;          // recoil push-back (metres) and view kick scale
    float RecoilForceRotation = 20;    // recoil turn (degrees)
    eng::Ref<eng::GameObject> GunSlider;  // slide or bolt; also where casings appear
    float SliderMovementOffset = 0;       // how far the slide moves back on a shot
    eng::Vec3 SliderStartLocalPosition;   // the slide's rest position, taken at start

    // --- Casing, hands, sounds (scene) ---
    eng::Ref<eng::GameObject> BulletCasingPrefab;    // spent casing template
    eng::Ref<eng::GameObject> IK_Position_LeftHand;  // left-hand grip
    eng::AudioClipRef ShootAudio;
    eng::AudioClipRef ReloadAudio;

    static constexpr float kAimRayLength = 500;     // metres
    static constexpr float kBulletLifetime = 10;    // seconds; a bullet that strikes nothing is gone then
    static constexpr float kMuzzleFlashSeconds = 2;
    static constexpr float kCasingSeconds = 5;
    static constexpr float kRecoilDelay = 0.06f;    // WeaponRecoil runs this long after a shot
    static constexpr int kShotgunPellets = 6;
    static constexpr float kReturnRate = 20;        // aim-position node back to rest, per second
    static constexpr float kSliderReturnSpeed = 0.35f;  // metres per second

    // --- Engine callbacks ---
    void start() override;
    void update() override;

    // --- Operations ---
    void PullTrigger();       // fires when CanShoot, then IsShooted = true
    void Shot();              // one shot; checks neither ammunition nor the timer
    void Reload();            // refills the magazine from the reserve
    void EmitBulletCasing();  // spawns a casing at the slide
    void WeaponRecoil();      // recoil kick (timed, kRecoilDelay after a shot)
    void WeaponControl();     // fire-rate timer and spread recovery
    void ProceduralAnimation();  // aim-position node and slide back to rest

    // The aim-position node this weapon sits on (WeaponPositionID in WeaponAimPositions), or null when
    // there is no holder, the index is out of range or the entry is empty.
    eng::GameObject* aimPositionNode() const;
};

}  // namespace game
