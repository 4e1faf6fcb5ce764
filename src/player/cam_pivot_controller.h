#pragma once
// CamPivotController: the third-person camera rig. The rig's object is the pivot: it follows the player
// character (or the vehicle the player drives) and carries the pitch and yaw of the view; the game camera
// is its child, placed behind, beside or at the weapon's sight. The rig also owns the global slow motion
// (time scale and physics step together) used on the player's death, by destructible props and by the
// debug key L.
//
// Per frame (update): look input into pitch and yaw, the driving swing-behind, slow-motion recovery.
// After all per-frame work (lateUpdate): the pivot follows the player's rendered pose, then the camera is
// placed (on foot, aiming, death, distance blend, driving), kept on its orbit around the pivot and out of
// walls, and the player's meshes and the weapon in hand fade out while the camera is very close to them.
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "player/player_mesh_fade.h"

namespace eng {
class Camera;
class MeshRenderer;
}  // namespace eng

namespace game {

class ThirdPersonController;
class Touchfield;
class Vehicle;

class CamPivotController : public eng::Component {
public:
    // --- References, found when enabled and at start ---
    eng::Ref<ThirdPersonController> PlayerTarget;  // scene value, else the first character in the scene
    eng::Ref<eng::GameObject> SpineTarget;         // the character's spine bone
    eng::Ref<eng::Camera> mCamera;                 // the camera among the rig's children
    float StartCameraFOV = 60;                     // the camera's field of view at start: the normal view
    bool IsMobile = false;                         // copy of the HUD controller's IsMobile
    eng::Ref<Touchfield> touchfield;               // the look field "Touch" (touch mode)
    eng::Ref<Touchfield> touch_shootbutton;        // the look field on "ShotButton" (touch mode)

    // --- Settings ---
    float MovementSpeed = 25;             // follow rate of the pivot
    bool CameraShakeWhenShooting = true;  // shooting and punches kick the view
    float CameraShakeSensibility = 0.5f;  // kick strength
    int CameraCollisionLayer = 0;         // layer mask of obstacles for the on-foot camera
    int CameraCollisionDrivingLayer = 0;  // layer mask of obstacles for the driving camera
    float RotationSpeed = 5;              // look sensitivity multiplier
    float Distance = 3;                   // camera distance unarmed; also the death-view distance
    float IsArmedDistance = 1;            // camera distance while armed
    float ActualDistance = 5;             // current blended distance
    int FPS_Limit = 60;                   // frame-rate target applied at start
    float TargetHeight = 0;               // pivot height above the character's spine
    float StartTargetHeight = 0;          // copy of TargetHeight taken at start
    float X_adjust = 0.6f;                // on-foot camera offset to the right
    float Y_adjust = 0.45f;               // on-foot camera offset up
    bool Aiming = false;                  // the rig is in the aiming framing
    float DistanceCarDriving = 7;
    float DistanceMotocycleDriving = 5;
    float TargetHeightDriving = 1.3f;     // configurable; the rig does not use it
    float X_adjustDriving = 0;            // driving camera offset to the right
    float Y_adjustDriving = 0;            // driving camera and pivot offset up
    float Z_adjustDriving = 1;            // moves the driving pivot ahead of the vehicle
    bool VehicleCameraAutoRotation = false;  // the driving view swings behind the vehicle by itself
    float CurrentTimeToAutoRotation = 0;     // idle-look timer while driving
    float MinRotation = -80;              // pitch limits, degrees
    float MaxRotation = 80;

    // --- View state ---
    float rotX = 0;        // current pitch; recoil and punches add kicks here
    float rotY = 0;        // current yaw, unlimited
    float xmouse = 0;      // this frame's look deltas
    float ymouse = 0;
    float rotxtarget = 0;  // pitch the rig moves toward

    // --- Slow motion ---
    bool EnableSlowmotion = true;  // the time scale recovers by itself and the debug key works
    float SlowDownFactor = 0.05f;  // time scale of the current effect
    float SlowDownLenght = 1;      // seconds of real time to recover; 0 or less recovers at once

    // Player look preferences, read at start (look_settings.h).
    float lookSensitivity = 1;
    bool invertLook = false;

    static constexpr float kNormalPhysicsStep = 0.02f;  // physics step at time scale 1
    static constexpr float kAutoRotationDelay = 3;      // idle seconds before the driving swing-behind
    static constexpr float kWallClearance = 0.05f;      // how far in front of a wall the camera stops
    static constexpr float kNearPlane = 0.03f;          // so the camera can sit that close to a wall

    // --- Engine callbacks ---
    void onEnable() override;
    void onDisable() override;  // draws the player's meshes fully again
    void start() override;
    void update() override;
    void lateUpdate() override;

    // --- Operations other parts call ---
    void DoSlowMotion(float timescale, float duration);
    void DisableSlowmotion();
    void Shake(float Strenght);

    // How much of the player is drawn: 1 fully, 0 not at all (the camera is inside the body).
    float playerAlpha() const { return fade_.alpha; }

private:
    void findCamera();
    void look(const ThirdPersonController& player, float dt);
    void swingBehindVehicle(const Vehicle& vehicle, float dt);
    void recoverSlowMotion();
    void debugSlowMotion();
    void setSlowMotion(float timescale);

    // After all per-frame work, in this order.
    void follow(const ThirdPersonController& player, float dt);
    void placeCamera(ThirdPersonController& player, float dt);
    void keepOnOrbit(float radius);
    void keepOutOfWalls(bool driving);
    void fadePlayerWhenClose(const ThirdPersonController& player, bool allowed);
    // The vehicle the player drives, only while IsDriving (VehicleInArea is also set on foot, or empty).
    const Vehicle* drivenVehicle(const ThirdPersonController& player) const;
    // The spine bone's position, or the character's when it has none.
    eng::Vec3 spinePosition(const ThirdPersonController& player) const;

    std::vector<eng::Ref<eng::Component>> bodyMeshes_;  // the body's renderers, weapons left out
    bool meshesCollected_ = false;
    // This frame's body and weapon renderers (members only to reuse their memory).
    std::vector<eng::Component*> fadedNow_;
    std::vector<eng::MeshRenderer*> weaponMeshes_;
    PlayerMeshFade fade_;
    bool warnedOffOrbit_ = false;
};

}  // namespace game
