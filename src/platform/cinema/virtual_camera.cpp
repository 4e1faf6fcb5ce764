/*
 * Keeps a process-wide list of the enabled virtual cameras and picks the live one for a world from
 * it. onEnable and onDisable maintain the list; it holds raw pointers, so a camera must be
 * disabled before it is destroyed.
 */
#include "platform/cinema/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace eng {

namespace {

std::vector<VirtualCamera*>& enabledCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}

uint64_t nextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

}  // namespace

CameraPose blendCameraPoses(const CameraPose& from, const CameraPose& to, float t) {
    const float k = std::clamp(t, 0.0f, 1.0f);
    return {lerp(from.position, to.position, k), slerp(from.rotation, to.rotation, k),
            mathf::lerp(from.fieldOfView, to.fieldOfView, k)};
}

void VirtualCamera::onEnable() {
    // A fresh, larger number at each enabling, so switching a camera off and on again makes it the
    // newest.
    enabledSerial_ = nextSerial();
    enabledCameras().push_back(this);
}

void VirtualCamera::onDisable() { std::erase(enabledCameras(), this); }

void VirtualCamera::onValidate() {
    // Must come before the clamp, which would let NaN through.
    if (!std::isfinite(fieldOfView)) fieldOfView = 60;
    fieldOfView = std::clamp(fieldOfView, 1.0f, 179.0f);
}

CameraPose VirtualCamera::pose() const {
    const Transform& t = transform();
    CameraPose pose{t.position(), t.rotation(), fieldOfView};
    if (const GameObject* target = lookAt.get()) {
        const Vec3 toTarget = target->transform().position() + lookAtOffset - pose.position;
        // A target at almost the same position gives no direction to look in, so the object's own
        // rotation stays.
        if (length(toTarget) > 1e-4f) pose.rotation = lookRotation(toTarget);
    }
    return pose;
}

VirtualCamera* VirtualCamera::live(const World* world) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : enabledCameras()) {
        if (c->gameObject().world() != world) continue;
        // With priorities 10 and 10 and serials 3 and 5, the camera with serial 5 wins; a priority
        // of 11 beats both.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enabledSerial_ > best->enabledSerial_))
            best = c;
    }
    return best;
}

}  // namespace eng
