/*
 * Converts between world, camera, clip and pixel space for one camera, and finds the enabled
 * cameras. Both screen conversions take their viewport from screenRect and their aspect from that
 * viewport, so a projected point and a picking ray agree with each other. Enabling and disabling
 * maintain the shared list, which main() searches in enabling order and allCameras() copies and
 * sorts.
 */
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
        // The size fixes the height and the aspect widens it: size 5 at aspect 2 shows 20 by 10
        // units.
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
    // The size is the difference of two rounded edges, not a rounded size, so viewports that meet
    // at a fraction also meet at the same pixel, with no gap or overlap. A rectangle of negative
    // size comes out empty.
    return {px, py, std::max(0, mathf::roundToInt(x1 * static_cast<float>(targetWidth)) - px),
            std::max(0, mathf::roundToInt(y1 * static_cast<float>(targetHeight)) - py)};
}

PixelRect Camera::screenRect() const {
    const ScreenInfo s = screen();
    return targetTexture ? pixelRect(targetTexture->width, targetTexture->height) : pixelRect(s.width, s.height);
}

float Camera::aspectOf(const PixelRect& r) {
    // An empty viewport gets aspect 1, which avoids a division by zero.
    return r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const PixelRect r = screenRect();
    const Vec3 view = multiplyPoint3x4(worldToCameraMatrix(), world);
    const Vec4 clip = projectionMatrix(aspectOf(r)) * Vec4(view, 1);
    // In perspective, a point in the camera's own plane has w = 0; dividing by 1 keeps the result
    // finite.
    const float w = clip.w != 0 ? clip.w : 1.0f;
    // A point behind the camera still gets x and y values, so callers must check that z is
    // positive before using them.
    return {static_cast<float>(r.x) + (clip.x / w * 0.5f + 0.5f) * static_cast<float>(r.width),
            static_cast<float>(r.y) + (clip.y / w * 0.5f + 0.5f) * static_cast<float>(r.height), view.z};
}

Ray Camera::screenPointToRay(Vec2 screenPoint, float* length) const {
    const PixelRect r = screenRect();
    const auto fraction = [](float at, int start, int size) {
        // Maps the viewport to -1..1: with a start of 100 and a size of 200, pixel 250 gives 0.5.
        // An empty viewport gives its middle.
        return size > 0 ? (at - static_cast<float>(start)) / static_cast<float>(size) * 2 - 1 : 0.0f;
    };
    const float x = fraction(screenPoint.x, r.x, r.width), y = fraction(screenPoint.y, r.y, r.height);
    const Mat4 clipToWorld = inverse(projectionMatrix(aspectOf(r)) * worldToCameraMatrix());
    // The depth halfway through clip space lies close to the near plane, where the depth mapping is
    // precise; the far plane itself would come back off by parts of a metre.
    const Vec3 nearPoint = multiplyPoint(clipToWorld, {x, y, -1});
    const Ray ray(nearPoint, multiplyPoint(clipToWorld, {x, y, 0}) - nearPoint);
    if (length) {
        // The clip distances are measured along the camera's forward axis, so a slanted ray must
        // be longer to reach the far plane: where this is 0.5, twice as long.
        const float along = dot(ray.direction, transform().forward());
        *length = along > 0 ? (farClipPlane - nearClipPlane) / along : 0.0f;
    }
    return ray;
}

Camera* Camera::main() {
    for (Camera* c : detail::enabledList<Camera>())
        if (c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    // One list refilled each call, and an insertion sort (stable, in place): asked every frame, it
    // allocates nothing once it has held as many cameras as the scene has.
    static std::vector<Camera*> cameras;
    const auto& enabled = detail::enabledList<Camera>();
    // Sorting a copy leaves the enabled list in enabling order, which main() and the order of
    // equal depths rely on.
    cameras.assign(enabled.begin(), enabled.end());
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);
    return cameras;
}

}  // namespace eng
