/*
 * Publishes the player controller, its footstep records and the vehicle under string names, so
 * their members can be reached by text instead of by C++ symbol. One call fills the type registry
 * in sequence: the footstep record comes ahead of the controller, and the vehicle's enum ahead of
 * the vehicle. Each member entry pairs a member pointer with a string; the compiler checks the
 * pointer but not the text. No player or vehicle is created or changed here.
 */
#include "player/player_character_types.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_clip_codec.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/type_info.h"
#include "player/advanced_ragdoll_controller.h"
#include "player/cam_pivot_controller.h"
#include "player/game_manager_and_ui.h"
#include "player/third_person_controller.h"
#include "vehicles/vehicle.h"
#include "weapons/weapon.h"
#include "weapons/weapon_aim_rotation_center.h"

namespace game {

// Has to run before registerPlayerActionTypes(), which looks up the controller's type entry made
// here and appends the action methods to it.
void registerPlayerCharacterTypes() {
    // A plain record rather than a component: it ties a surface tag to the audio clips for that
    // surface, and the controller's FootstepAudioClips refers to such data.
    eng::registerRecord<FootstepAudios>("FootstepAudios")
        .field<&FootstepAudios::SurfaceTag>("SurfaceTag")
        .field<&FootstepAudios::AudioClips>("AudioClips");

    using T = ThirdPersonController;
    // Strings repeat the member names exactly, odd spellings included; correcting a spelling on
    // one side breaks lookups by the old text. Several registered values are rewritten by the
    // controller as it runs, so a value set from outside may not last. CanShoot is copied from the
    // weapon in hand while armed, WeightIK keeps moving toward 1 or 0 as InverseKinematics says,
    // and the dead pose sets Health to 0 and clears flags such as IsArmed and IsDriving.
    // IsAttacking ends once currenttimetodisable_isattacking has counted up to 0.7 seconds.
    eng::registerType<T>("ThirdPersonController")
        // References
        .field<&T::Game>("Game")
        .field<&T::anim>("anim")
        .field<&T::rb>("rb")
        .field<&T::AudioS>("AudioS")
        .field<&T::MyCamera>("MyCamera")
        .field<&T::MyPivotCamera>("MyPivotCamera")
        .field<&T::advancedRagdollController>("advancedRagdollController")
        .field<&T::WeaponPositions>("WeaponPositions")
        .field<&T::DirectionTransform>("DirectionTransform")
        .field<&T::IKPositionLeftHand>("IKPositionLeftHand")
        .field<&T::IKPositionRightHand>("IKPositionRightHand")
        .field<&T::HumanoidSpine>("HumanoidSpine")
        // Tuning
        .field<&T::Speed>("Speed")
        .field<&T::RotationSpeed>("RotationSpeed")
        .field<&T::JumpForce>("JumpForce")
        .field<&T::AirInfluenceControll>("AirInfluenceControll")
        .field<&T::CurvedMovement>("CurvedMovement")
        .field<&T::BodyInclination>("BodyInclination")
        .field<&T::RootMotion>("RootMotion")
        .field<&T::RootMotionSpeed>("RootMotionSpeed")
        .field<&T::RootMotionRotation>("RootMotionRotation")
        .field<&T::RagdollWhenDie>("RagdollWhenDie")
        .field<&T::SlowmotionWhenDie>("SlowmotionWhenDie")
        .field<&T::WhatIsGround>("WhatIsGround")
        .field<&T::GroundCheckRadious>("GroundCheckRadious")
        .field<&T::GroundCheckHeighOfsset>("GroundCheckHeighOfsset")
        .field<&T::GroundCheckSize>("GroundCheckSize")
        .field<&T::EnableStepCorrection>("EnableStepCorrection")
        .field<&T::FootstepHeight>("FootstepHeight")
        .field<&T::ForwardStepOffset>("ForwardStepOffset")
        .field<&T::StepHeight>("StepHeight")
        .field<&T::MaxFootstepTime>("MaxFootstepTime")
        .field<&T::FootstepAudioClips>("FootstepAudioClips")
        .field<&T::EnabledPunchAttacks>("EnabledPunchAttacks")
        .field<&T::PunchCollisionParticle>("PunchCollisionParticle")
        .field<&T::CrosshairHitMask>("CrosshairHitMask")
        .field<&T::PivotWeapons>("PivotWeapons")
        .field<&T::Weapons>("Weapons")
        .field<&T::Health>("Health")
        // Runtime state (Step_Hit, a physics query result, is not a setting)
        .field<&T::HorizontalX>("HorizontalX")
        .field<&T::VerticalY>("VerticalY")
        .field<&T::VelocityMultiplier>("VelocityMultiplier")
        .field<&T::BodyRotation>("BodyRotation")
        .field<&T::DesiredDirection>("DesiredDirection")
        .field<&T::DesiredCameraRotation>("DesiredCameraRotation")
        .field<&T::IsArmedWeight>("IsArmedWeight")
        .field<&T::WeightIK>("WeightIK")
        .field<&T::WeaponID>("WeaponID")
        .field<&T::WeaponInUse>("WeaponInUse")
        .field<&T::WeaponLayer>("WeaponLayer")
        .field<&T::VehicleInArea>("VehicleInArea")
        .field<&T::GroundAngle>("GroundAngle")
        .field<&T::SlidingVelocity>("SlidingVelocity")
        .field<&T::currentFootstepTime>("currentFootstepTime")
        .field<&T::currenttimetodisable_isattacking>("currenttimetodisable_isattacking")
        // Flags
        .field<&T::IsDead>("IsDead")
        .field<&T::DisableAllMove>("DisableAllMove")
        .field<&T::CanMove>("CanMove")
        .field<&T::IsMoving>("IsMoving")
        .field<&T::IsRunning>("IsRunning")
        .field<&T::IsCrouched>("IsCrouched")
        .field<&T::IsJumping>("IsJumping")
        .field<&T::IsGrounded>("IsGrounded")
        .field<&T::IsAttacking>("IsAttacking")
        .field<&T::IsArmed>("IsArmed")
        .field<&T::IsAiming>("IsAiming")
        .field<&T::ToPickupWeapon>("ToPickupWeapon")
        .field<&T::IsRolling>("IsRolling")
        .field<&T::IsDriving>("IsDriving")
        .field<&T::ToEnterVehicle>("ToEnterVehicle")
        .field<&T::Shot>("Shot")
        .field<&T::CanShoot>("CanShoot")
        .field<&T::IsReloading>("IsReloading")
        .field<&T::WallInFront>("WallInFront")
        .field<&T::InverseKinematics>("InverseKinematics")
        .field<&T::IsSliding>("IsSliding")
        .field<&T::AdjustHeight>("AdjustHeight")
        // Called by name: other parts, clip events and timed calls
        .method<&T::DisableLocomotion>("DisableLocomotion")
        .method<&T::DisableLocomotionForTime>("DisableLocomotionForTime")
        .method<&T::EnableMove>("EnableMove")
        .method<&T::roll>("roll")
        .method<&T::rollout>("rollout")
        .method<&T::nomove>("nomove")
        .method<&T::move>("move")
        .method<&T::_disablejump>("_disablejump")
        .method<&T::_disableroll>("_disableroll");

    // Maps each text to its enumerator by name, so the pairs stay correct if the enumerators are
    // reordered. A new vehicle type needs its own pair here before it can be named in text.
    eng::registerEnum<Vehicle::VehicleType>("VehicleType", {{"Car", Vehicle::VehicleType::Car},
                                                            {"Motorcycle", Vehicle::VehicleType::Motorcycle}});
    using V = Vehicle;
    // The four IK nodes are where the driver's hands and feet are placed during the animation
    // pass, at full weight. Each may be left empty: the limb without a node then keeps its
    // animated pose while the others still reach theirs.
    eng::registerType<V>("Vehicle")
        .field<&V::TypeOfVehicle>("TypeOfVehicle")
        .field<&V::PlayerLocation>("PlayerLocation")
        .field<&V::LeftHandPositionIK>("LeftHandPositionIK")
        .field<&V::RightHandPositionIK>("RightHandPositionIK")
        .field<&V::LeftFootPositionIK>("LeftFootPositionIK")
        .field<&V::RightFootPositionIK>("RightFootPositionIK")
        .field<&V::IsOn>("IsOn");
}

}  // namespace game
