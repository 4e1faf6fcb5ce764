/*
 * Turns look input into the yaw and pitch of the camera pivot and manages slow motion. Once start
 * has found the camera, player and input source, each update feeds the input through look, which
 * smooths the pitch and, while the player drives, lets the view swing behind the vehicle. Slow
 * motion changes the time scale and the physics step together, recovers gradually in update and is
 * ended by a delayed call to DisableSlowmotion.
 */
#include "player/cam_pivot_controller.h"

#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/camera_math.h"
#include "player/cursor_capture.h"
#include "player/game_manager_and_ui.h"
#include "player/look_settings.h"
#include "player/third_person_controller.h"
#include "player/touchfield.h"
#include "player/vx_input.h"
#include "vehicles/vehicle.h"

namespace game {
namespace {

using VXInput = VX_INPUT_SYSTEM::VXInput;

constexpr float kLookSpeed = 100;        // degrees per unit of look input, before RotationSpeed
constexpr float kAimingLookSpeed = 50;   // aiming halves the sensitivity
constexpr float kPitchRate = 30;         // pitch smoothing, times the physics step, per frame
constexpr float kSwingYawRate = 2;       // driving swing-behind rates, per second
constexpr float kSwingPitchRate = 5;
constexpr float kSlowMotionShare = 0.4f;   // DoSlowMotion snaps back after this share of its duration
constexpr float kDebugTimeScale = 0.1f;    // the debug key's slow motion
constexpr float kDebugRecoverSeconds = 10;
constexpr float kDebugSnapBackSeconds = 4;

// Gives null both when no object has that name and when the object has no Touchfield.
Touchfield* touchfieldNamed(const eng::World& world, const char* objectName) {
    const eng::GameObject* o = world.find(objectName);
    return o ? o->getComponent<Touchfield>() : nullptr;
}

}  // namespace

void CamPivotController::findCamera() { mCamera = gameObject().getComponentInChildren<eng::Camera>(); }

void CamPivotController::onEnable() { findCamera(); }

void CamPivotController::start() {
    findCamera();
    if (eng::Camera* camera = mCamera.get()) {
        StartCameraFOV = camera->fieldOfView;
        // Walls pull the camera to kWallClearance; a farther near plane would cut into them.
        if (camera->nearClipPlane > kNearPlane) camera->nearClipPlane = kNearPlane;
    } else {
        eng::log::warning("CamPivotController on \"" + gameObject().name() + "\" has no camera among its children");
    }
    const eng::World& world = *gameObject().world();
    if (const GameManagerAndUI* hud = world.findObjectOfType<GameManagerAndUI>()) IsMobile = hud->IsMobile;
    StartTargetHeight = TargetHeight;
    // A target that is already assigned wins; the scene search is only the fallback.
    if (!PlayerTarget) PlayerTarget = world.findObjectOfType<ThirdPersonController>();
    if (const ThirdPersonController* player = PlayerTarget.get()) {
        // Starts the yaw at the character's own heading, so the first look does not swing the view
        // round to zero.
        rotY = player->transform().eulerAngles().y;
        SpineTarget = player->HumanoidSpine;
    } else {
        eng::log::warning("CamPivotController: no ThirdPersonController in the scene; the camera stays put");
    }
    if (IsMobile) {
        touchfield = touchfieldNamed(world, "Touch");
        touch_shootbutton = touchfieldNamed(world, "ShotButton");
    } else {
        setCursorCaptured(true);
    }
    eng::Time::setTargetFrameRate(FPS_Limit);
    const LookSettings look = readLookSettings();
    lookSensitivity = look.sensitivity;
    invertLook = look.invertY;
}

void CamPivotController::update() {
    const float dt = eng::Time::deltaTime();
    // Once the player is dead the pivot keeps its last angles, but slow motion still recovers
    // below.
    if (const ThirdPersonController* player = PlayerTarget.get(); player && !player->IsDead) look(*player, dt);
    if (EnableSlowmotion) {
        recoverSlowMotion();
        debugSlowMotion();
    }
}

void CamPivotController::look(const ThirdPersonController& player, float dt) {
    // Look input arrives as per-frame amounts (camera_math.h), so no frame time here.
    const float scale = (Aiming ? kAimingLookSpeed : kLookSpeed) * lookDeltaScale(IsMobile, eng::screen().height) *
                        lookSensitivity;
    xmouse = VXInput::GetAxis(VXInput::Axis::RotateVertical) * scale * (invertLook ? -1.0f : 1.0f);
    ymouse = VXInput::GetAxis(VXInput::Axis::RotateHorizontal) * scale;

    // The clamp acts on the target, not on rotX. With a target of 10, xmouse 5 and RotationSpeed 1
    // the new target is 5, if the limits allow it.
    rotxtarget = eng::mathf::clamp(rotxtarget - xmouse * RotationSpeed, MinRotation, MaxRotation);
    // The rate follows the physics step: a step of 0.02 s gives 0.6, and slow motion, which
    // shrinks the step, softens the smoothing as well.
    rotX = eng::mathf::approach(rotX, rotxtarget, kPitchRate * eng::Time::fixedDeltaTime());
    rotY += ymouse * RotationSpeed;
    // The pose is written before the vehicle swing, so what the swing changes shows on the next
    // frame.
    transform().setEulerAngles({rotX, rotY, 0});

    if (const Vehicle* vehicle = drivenVehicle(player)) swingBehindVehicle(*vehicle, dt);
}

void CamPivotController::swingBehindVehicle(const Vehicle& vehicle, float dt) {
    // Any look input hands control back to the player and restarts the wait for the automatic
    // swing.
    if (xmouse != 0 || ymouse != 0) {
        VehicleCameraAutoRotation = false;
        CurrentTimeToAutoRotation = 0;
    } else if (VehicleCameraAutoRotation) {
        const eng::Vec3 facing = vehicle.transform().eulerAngles();
        rotY = eng::mathf::approachAngle(rotY, facing.y, kSwingYawRate * dt);
        // Steers the target instead of rotX, so the swing passes through the same pitch smoothing
        // as look input.
        rotxtarget = eng::mathf::approachAngle(rotxtarget, facing.x, kSwingPitchRate * dt);
    } else {
        CurrentTimeToAutoRotation += dt;
        if (CurrentTimeToAutoRotation >= kAutoRotationDelay) {
            CurrentTimeToAutoRotation = 0;
            VehicleCameraAutoRotation = true;
        }
    }
}

const Vehicle* CamPivotController::drivenVehicle(const ThirdPersonController& player) const {
    // Null also when the player is driving but VehicleInArea is empty, which skips the swing.
    return player.IsDriving ? player.VehicleInArea.get() : nullptr;
}

void CamPivotController::recoverSlowMotion() {
    const float scale = eng::Time::timeScale();
    // Uses unscaled time, since scaled time would make the recovery itself crawl during slow
    // motion.
    const float recovered = recoveredTimeScale(scale, eng::Time::unscaledDeltaTime(), SlowDownLenght);
    if (recovered != scale) eng::Time::setTimeScale(recovered);
}

void CamPivotController::debugSlowMotion() {
    if (!eng::Input::getKeyUp(eng::KeyCode::L)) return;
    SlowDownFactor = kDebugTimeScale;
    SlowDownLenght = kDebugRecoverSeconds;
    setSlowMotion(kDebugTimeScale);
    // 4 of the 10 recovery seconds, the same 0.4 share that DoSlowMotion uses.
    invoke("DisableSlowmotion", kDebugSnapBackSeconds);
}

void CamPivotController::setSlowMotion(float timescale) {
    eng::Time::setTimeScale(timescale);
    // The physics step shrinks with the time scale, so the number of steps per real second stays
    // the same: at 0.1 each step covers a tenth of the normal game time. The scale is read back so
    // that both settings rest on the value Time holds.
    eng::Time::setFixedDeltaTime(eng::Time::timeScale() * kNormalPhysicsStep);
}

void CamPivotController::DoSlowMotion(float timescale, float duration) {
    SlowDownFactor = timescale;
    SlowDownLenght = duration;
    setSlowMotion(timescale);
    // The name must match the method below. A duration of 5 schedules the end after 2, cutting the
    // gradual recovery short.
    invoke("DisableSlowmotion", duration * kSlowMotionShare);
}

// Also restores the physics step, which the gradual recovery leaves alone.
void CamPivotController::DisableSlowmotion() {
    SlowDownFactor = 1;
    SlowDownLenght = 1;
    setSlowMotion(1);
}

void CamPivotController::Shake(float Strenght) {
    // Kicks rotX but not rotxtarget, so the smoothing in look pulls the view back to where the
    // player was aiming.
    if (CameraShakeWhenShooting) rotX += CameraShakeSensibility * Strenght;
}

}  // namespace game
