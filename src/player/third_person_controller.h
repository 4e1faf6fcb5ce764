#pragma once
// ThirdPersonController: the on-foot player character. A humanoid with an Animator, a Rigidbody +
// CapsuleCollider (rotation frozen, velocity set by code) and an AudioSource for footsteps, driven by the
// input hub (VXInput). One per play scene, tagged "Player"; other systems find it as the scene's first
// ThirdPersonController and read its public state (Health, IsDead, IsDriving, IsArmed, IsAiming,
// WeaponInUse, VehicleInArea, ...). It raises no events.
//
// Per frame: death detection, input interpretation (crouch, ground box, wall ray, jump, roll, run), the
// action input (punches, aiming, firing, reloading, weapon switching), rotation, footsteps, then weapon
// control, the vehicle hand-off, weapon pick-up and the hands' IK targets. Once dead, only the dead pose
// is held. Per physics step: movement (slope sliding first, armed or unarmed speed blending, rolling push,
// air steering), then step assistance. In the animation pass the hands grip the weapon (or the vehicle's
// controls) and the head looks along the camera.
#include <string>
#include <vector>

#include "missions/player_life.h"
#include "platform/audio/audio_clip.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace eng {
class Animator;
class AudioSource;
class Camera;
class Rigidbody;
}  // namespace eng

namespace game {

class AdvancedRagdollController;
class CamPivotController;
class GameManagerAndUI;
struct PunchBlow;
class Vehicle;
class Weapon;
class WeaponAimRotationCenter;

// Footstep sounds for one kind of ground: the ground object's tag and the clips to pick from.
struct FootstepAudios {
    std::string SurfaceTag;
    std::vector<eng::AudioClipRef> AudioClips;
};

class ThirdPersonController : public eng::Component, public PlayerLife {
public:
    enum class SwitchDirection { Forward = 0, Backward = 1 };

    // --- References, resolved at start ---
    eng::Ref<GameManagerAndUI> Game;           // first HUD controller in the scene
    eng::Ref<eng::Animator> anim;              // own component
    eng::Ref<eng::Rigidbody> rb;               // own component
    eng::Ref<eng::AudioSource> AudioS;         // own component; plays footsteps
    eng::Ref<eng::Camera> MyCamera;            // the first camera of the world
    eng::Ref<CamPivotController> MyPivotCamera;  // first camera rig in the scene
    eng::Ref<AdvancedRagdollController> advancedRagdollController;  // own component if present
    eng::Ref<WeaponAimRotationCenter> WeaponPositions;  // the component on PivotWeapons
    eng::Ref<eng::GameObject> DirectionTransform;   // "Direction Transform": the desired movement heading
    eng::Ref<eng::GameObject> IKPositionLeftHand;   // "Left Hand IK Target"
    eng::Ref<eng::GameObject> IKPositionRightHand;  // "Right Hand IK Target"
    eng::Ref<eng::GameObject> HumanoidSpine;  // scene value; empty: the rig's upper chest, else its chest

    // --- Tuning ---
    float Speed = 3;                   // on the ground the body moves at VelocityMultiplier x Speed m/s
    float RotationSpeed = 3;           // rate of turning toward the movement heading
    float JumpForce = 2.5f;            // jump impulse scale
    float AirInfluenceControll = 0.5f; // steering while airborne
    bool CurvedMovement = true;        // unarmed walking follows the body's facing instead of the heading
    bool BodyInclination = true;       // lean into turns ("bodyrotation")
    bool RootMotion = false;           // animation clips drive the velocity
    float RootMotionSpeed = 1;         // scale of root-motion velocity
    bool RootMotionRotation = true;    // in root-motion mode the clips also drive turning
    bool RagdollWhenDie = false;
    bool SlowmotionWhenDie = false;
    int WhatIsGround = 0;              // layer mask of every ground, wall, step and slope probe (scene)
    float GroundCheckRadious = 0.1f;   // half width and half depth of the ground box
    float GroundCheckHeighOfsset = 0;  // height of the ground box's centre above the feet
    float GroundCheckSize = 1;         // half height of the ground box
    bool EnableStepCorrection = true;
    float FootstepHeight = 0.55f;      // start height of the step probe
    float ForwardStepOffset = 0.3f;    // how far ahead the step probe starts; also the lift above a step
    float StepHeight = 0.05f;          // the step probe stops this far above the feet
    float MaxFootstepTime = 0.45f;     // footstep interval at full blend
    std::vector<FootstepAudios> FootstepAudioClips;
    bool EnabledPunchAttacks = false;  // the unarmed shot button punches
    eng::Ref<eng::GameObject> PunchCollisionParticle;  // punch impact effect template
    int CrosshairHitMask = 0;          // layers the weapons' aim ray hits; each weapon copies it at start
    eng::Ref<eng::GameObject> PivotWeapons;  // holder of the weapon aim positions
    std::vector<eng::Ref<Weapon>> Weapons;   // carried in the hand, all hidden at start
    float Health = 100;                // 0 or less kills the character

    // --- Runtime state ---
    float HorizontalX = 0, VerticalY = 0;  // movement input this frame, each -1..1
    float VelocityMultiplier = 0;  // blended speed factor: 0 stand, ~0.5 walk, 1 to 1.5 run
    float BodyRotation = 0;        // lean, sent as "bodyrotation"
    eng::Vec3 DesiredDirection;    // (HorizontalX, 0, VerticalY)
    eng::Quat DesiredCameraRotation;  // the camera's heading about the vertical axis
    float IsArmedWeight = 0;       // weight of animation layer 1 (armed upper body)
    float WeightIK = 0;            // weight of the hand IK
    int WeaponID = -1;             // index of the weapon in hand, -1 none
    eng::Ref<Weapon> WeaponInUse;  // weapon in hand
    int WeaponLayer = 0;           // "Default", "Terrain", "Vehicle Mesh Collider", "Walls", "Weapon"; set at start
    eng::Ref<Vehicle> VehicleInArea;  // vehicle whose entry zone the character stands in
    eng::RaycastHit Step_Hit;      // last result of the step probe; a miss leaves the zero point
    float GroundAngle = 0;         // slope under the character, degrees
    float SlidingVelocity = 0;     // vertical speed accumulated while sliding
    float currentFootstepTime = 0;
    float currenttimetodisable_isattacking = 0;  // punch timer

    // --- Flags ---
    bool IsDead = false;
    bool DisableAllMove = false;  // locomotion lock
    bool CanMove = false;
    bool IsMoving = false;
    bool IsRunning = false;
    bool IsCrouched = false;
    bool IsJumping = false;
    bool IsGrounded = true;
    bool IsAttacking = false;
    bool IsArmed = false;
    bool IsAiming = false;
    bool ToPickupWeapon = false;
    bool IsRolling = false;
    bool IsDriving = false;
    bool ToEnterVehicle = false;
    bool Shot = false;
    bool CanShoot = false;
    bool IsReloading = false;
    bool WallInFront = false;
    bool InverseKinematics = true;
    bool IsSliding = false;
    bool AdjustHeight = false;

    // --- Engine callbacks ---
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onAnimatorMove() override;
    void onAnimatorIK(int layer) override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void onCollisionEnter(const eng::Collision& collision) override;

    // --- Operations other parts call ---
    void DisableLocomotion();
    void DisableLocomotionForTime(float time);
    void EnableMove();
    void PullWeaponTrigger();  // the weapon in hand fires when it can; a bolt-action then pulls its bolt
    void SwitchWeapons(SwitchDirection direction);  // next unlocked weapon that way, or unarmed past the ends
    void _NextWeapon();
    void _PreviousWeapon();
    void PunchAttack();  // unarmed on the ground: starts a punch clip

    // --- Clip events and timed calls (called by name) ---
    void roll();
    void rollout();
    void nomove();
    void move();
    void _disablejump();
    void _disableroll();
    void uppunch();  // the punch clips' impacts
    void Rpunch();
    void Lpunch();
    void reload();        // the reload clip refills the magazine
    void bulletcasing();  // the bolt clip ejects the casing
    void noik();
    void ik();
    void WeaponRecoil();

    bool hasDied() const override { return IsDead; }

    // The weapon in hand, or null (IsArmed alone does not guarantee one).
    Weapon* weaponInHand() const;

private:
    // Per frame, in this order (only the dead pose once dead).
    void detectDeath();
    void interpretInput(float dt);
    void readMoveAxes();
    void readCameraHeading();
    void applyCrouchRules();
    void checkGround();
    void checkWall(float dt);
    void tryJump();
    void tryRoll();
    void applyRunRule();
    void readActionInput(float dt);
    void readPunchInput(float dt);
    void readWeaponInput(Weapon& weapon);
    void readSwitchInput();
    void rotate(float dt);
    void playFootsteps(float dt);
    void controlWeapon();
    void controlDriving();
    void seatInVehicle(const Vehicle& vehicle);
    void enterOrLeaveVehicle();
    void pickUpWeapon();
    void controlHandIK(float dt);
    void dropArmedLayerWhileLocked();
    void holdDeadPose();

    // Per physics step, in this order.
    void slideOnSlope(float dt);
    void moveBody(float dt);
    void blendArmed(float dt);
    void blendUnarmed(float dt);
    void assistSteps(float dt);

    void createHelpers();
    void punchImpact(const PunchBlow& blow);
    void punchEnemy(eng::Vec3 origin, eng::Vec3 direction);
    void startReload();
    void selectWeaponAt(int index, SwitchDirection direction);
    // Trigger (seated in a vehicle) or solid body with gravity (on foot); changes only what differs.
    void setSeated(bool seated);
    void zoneEntered(const eng::GameObject& zone);
    // A ray against WhatIsGround (trigger volumes are not ground); false without a physics world.
    bool castGroundRay(eng::Vec3 origin, eng::Vec3 direction, float distance, eng::RaycastHit& hit) const;
    void setVelocityKeepingVertical(eng::Vec3 horizontal);
    void setArmedLayer();
    eng::Vec3 headingForward() const;  // DirectionTransform's forward axis
};

}  // namespace game
