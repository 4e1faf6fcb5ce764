/*
 * Each late update asks for the live virtual camera, eases from a stored pose toward that camera's
 * pose and writes the result to this object's transform and Camera. The target pose is read anew
 * each time, so a moving shot is followed during the blend and after it.
 */
#include "platform/cinema/camera_brain.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace eng {

void CameraBrain::onValidate() {
    if (!std::isfinite(blendTime) || blendTime < 0) blendTime = 0;
}

bool CameraBrain::isBlending() const { return live_.get() && blendElapsed_ < blendTime; }

CameraPose CameraBrain::shown() const {
    const Camera* camera = getComponent<Camera>();
    return {transform().position(), transform().rotation(), camera ? camera->fieldOfView : 60.0f};
}

void CameraBrain::show(const CameraPose& pose) {
    transform().setPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = getComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

void CameraBrain::lateUpdate() {
    VirtualCamera* live = VirtualCamera::live(gameObject().world());
    if (!live) {
        live_ = nullptr;
        return;
    }
    if (live != live_.get()) {
        // Must be read before show() overwrites it. A change halfway through a blend thus starts
        // from the half-blended pose, without a jump.
        blendFrom_ = shown();
        blendElapsed_ = 0;
        live_ = live;
    }
    blendElapsed_ += Time::deltaTime();
    // A blendTime of 0 goes straight to the end and avoids a division by zero.
    const float t = blendTime > 0 ? blendElapsed_ / blendTime : 1.0f;
    show(blendCameraPoses(blendFrom_, live->pose(), mathf::smoothStep(0, 1, t)));
}

}  // namespace eng
