#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/app_services.h"
#include "platform/render/enabled_list.h"
#include "platform/scene/object.h"

namespace eng {

void Camera::onEnable() { detail::addEnabled(this); }
void Camera::onDisable() { detail::removeEnabled(this); }

Mat4 Camera::projectionMatrix(float aspect) const {
    if (orthographic) {
        const float halfH = orthographicSize, halfW = orthographicSize * aspect;
        return Mat4::ortho(-halfW, halfW, -halfH, halfH, nearClipPlane, farClipPlane);
    }
    return Mat4::perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return inverse(Mat4::trs(t.position(), t.rotation(), Vec3::one()));
}

PixelRect Camera::pixelRect(int targetWidth, int targetHeight) const {
    const float x0 = mathf::clamp01(rect.x), y0 = mathf::clamp01(rect.y);
    const float x1 = mathf::clamp01(rect.xMax()), y1 = mathf::clamp01(rect.yMax());
    const int px = mathf::roundToInt(x0 * static_cast<float>(targetWidth));
    const int py = mathf::roundToInt(y0 * static_cast<float>(targetHeight));
    return {px, py, std::max(0, mathf::roundToInt(x1 * static_cast<float>(targetWidth)) - px),
            std::max(0, mathf::roundToInt(y1 * static_cast<float>(targetHeight)) - py)};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const ScreenInfo s = screen();
    const PixelRect r = pixelRect(s.width, s.height);
    const float aspect = r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f;
    const Vec3 view = multiplyPoint3x4(worldToCameraMatrix(), world);
    const Vec4 clip = projectionMatrix(aspect) * Vec4(view, 1);
    const float w = clip.w != 0 ? clip.w : 1.0f;
    return {static_cast<float>(r.x) + (clip.x / w * 0.5f + 0.5f) * static_cast<float>(r.width),
            static_cast<float>(r.y) + (clip.y / w * 0.5f + 0.5f) * static_cast<float>(r.height), view.z};
}

Camera* Camera::main() {
    for (Camera* c : detail::enabledList<Camera>())
        if (c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras = detail::enabledList<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace eng
