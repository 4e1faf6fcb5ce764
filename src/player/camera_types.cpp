/*
 * Describes the camera rig to the engine's type registry, tying text names to members so that code
 * holding only a name can reach them. One chained expression does all of it, and nothing here
 * creates or changes a rig. Live view state, such as the pitch, yaw and blended distance, is
 * registered beside the settings.
 */
#include "player/camera_types.h"

#include "platform/render/camera.h"
#include "platform/scene/type_info.h"
#include "player/cam_pivot_controller.h"
#include "player/third_person_controller.h"
#include "player/touchfield.h"

namespace game {

// Each entry passes a member pointer as a template argument, so renaming a member without updating
// its entry fails to compile, while a changed string still compiles and silently alters the name
// used for lookup.
void registerCameraTypes() {
    using T = CamPivotController;
    // The strings repeat the members' exact spelling, including SlowDownLenght and
    // DistanceMotocycleDriving, so a spelling correction has to cover every user of the name. The
    // look preferences, which start reads from elsewhere, and the private fade and mesh lists have
    // no entry.
    eng::registerType<T>("CamPivotController")
        // References
        .field<&T::PlayerTarget>("PlayerTarget")
        .field<&T::SpineTarget>("SpineTarget")
        .field<&T::mCamera>("mCamera")
        .field<&T::StartCameraFOV>("StartCameraFOV")
        .field<&T::IsMobile>("IsMobile")
        .field<&T::touchfield>("touchfield")
        .field<&T::touch_shootbutton>("touch_shootbutton")
        // Settings
        .field<&T::MovementSpeed>("MovementSpeed")
        .field<&T::CameraShakeWhenShooting>("CameraShakeWhenShooting")
        .field<&T::CameraShakeSensibility>("CameraShakeSensibility")
        .field<&T::CameraCollisionLayer>("CameraCollisionLayer")
        .field<&T::CameraCollisionDrivingLayer>("CameraCollisionDrivingLayer")
        .field<&T::RotationSpeed>("RotationSpeed")
        .field<&T::Distance>("Distance")
        .field<&T::IsArmedDistance>("IsArmedDistance")
        .field<&T::ActualDistance>("ActualDistance")
        .field<&T::FPS_Limit>("FPS_Limit")
        .field<&T::TargetHeight>("TargetHeight")
        .field<&T::StartTargetHeight>("StartTargetHeight")
        .field<&T::X_adjust>("X_adjust")
        .field<&T::Y_adjust>("Y_adjust")
        .field<&T::Aiming>("Aiming")
        .field<&T::DistanceCarDriving>("DistanceCarDriving")
        .field<&T::DistanceMotocycleDriving>("DistanceMotocycleDriving")
        .field<&T::TargetHeightDriving>("TargetHeightDriving")
        .field<&T::X_adjustDriving>("X_adjustDriving")
        .field<&T::Y_adjustDriving>("Y_adjustDriving")
        .field<&T::Z_adjustDriving>("Z_adjustDriving")
        .field<&T::VehicleCameraAutoRotation>("VehicleCameraAutoRotation")
        .field<&T::CurrentTimeToAutoRotation>("CurrentTimeToAutoRotation")
        .field<&T::MinRotation>("MinRotation")
        .field<&T::MaxRotation>("MaxRotation")
        // View state
        .field<&T::rotX>("rotX")
        .field<&T::rotY>("rotY")
        .field<&T::xmouse>("xmouse")
        .field<&T::ymouse>("ymouse")
        .field<&T::rotxtarget>("rotxtarget")
        // Slow motion
        .field<&T::EnableSlowmotion>("EnableSlowmotion")
        .field<&T::SlowDownFactor>("SlowDownFactor")
        .field<&T::SlowDownLenght>("SlowDownLenght")
        // DoSlowMotion takes two arguments, which calls by name cannot carry: callers use it directly.
        .method<&T::DisableSlowmotion>("DisableSlowmotion")
        .method<&T::Shake>("Shake");
}

}  // namespace game
