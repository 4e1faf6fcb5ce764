/*
 * Holds a downward orthographic camera over the followed object and lets the small and the big map
 * image share one render texture. awake reads the stored height, creates the texture and hands it
 * to the camera and both images; lateUpdate then re-aims the camera from the current zoom.
 * Switching maps resizes the shared texture rather than making another.
 */
#include "platform/minimap/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/prefs.h"
#include "platform/math/mathf.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace eng {

namespace {

// How far below the followed object the map still sees (a street under a bridge, a low square).
constexpr float kDepthBelow = 200;

float clampedHeight(const Minimap& m, float height) { return mathf::clamp(height, m.minHeight, m.maxHeight); }

}  // namespace

void Minimap::awake() {
    height_ = clampedHeight(*this, prefs().getFloat(kMinimapHeightKey, defaultHeight));
    texture_ = makeRenderTexture(textureSize, textureSize, "Minimap");
    texture_->depth = true;
    if (Camera* camera = mapCamera.get()) {
        camera->targetTexture = texture_;
        camera->orthographic = true;
    }
    if (RawImage* image = smallMapImage.get()) image->renderTexture = texture_;
    if (RawImage* image = bigMapImage.get()) image->renderTexture = texture_;
    showPanels();
}

GameObject* Minimap::followed() {
    // A found object is stored in target, so the search by tag repeats only while target is empty.
    if (!target && !targetTag.empty())
        if (GameObject* found = gameObject().world()->findWithTag(targetTag)) target = Ref<GameObject>(found);
    return target.get();
}

void Minimap::lateUpdate() {
    Camera* camera = mapCamera.get();
    GameObject* followedObject = followed();
    if (!camera || !followedObject) return;
    const Transform& t = followedObject->transform();
    // An orthographic view as wide as a 90-degree one from the same height.
    const float halfView = bigMapOpen_ ? bigMapSize : height_ * 0.5f;
    // A height_ of 120 gives halfView 60 and altitude 120, while a bigMapSize of 300 puts the
    // camera 600 up.
    const float altitude = halfView * 2;
    camera->orthographicSize = halfView;
    camera->farClipPlane = altitude + kDepthBelow;
    const Vec3 ahead = t.forward();
    const float yaw = rotateWithTarget && !bigMapOpen_ ? std::atan2(ahead.x, ahead.z) * mathf::kRad2Deg : 0;
    // Looking straight down with the map's up along the followed object's facing (or north).
    camera->transform().setPositionAndRotation(t.position() + Vec3{0, altitude, 0}, euler(90, yaw, 0));
}

void Minimap::zoom(float factor) {
    if (bigMapOpen_) {
        // The big map's zoom changes the bigMapSize setting itself and is not written to the
        // preferences.
        bigMapSize = mathf::clamp(bigMapSize * factor, minBigMapSize, maxBigMapSize);
        return;
    }
    height_ = clampedHeight(*this, height_ * factor);
    prefs().setFloat(kMinimapHeightKey, height_);
}

void Minimap::ShowBigMap(bool show) {
    bigMapOpen_ = show;
    showPanels();
}

void Minimap::showPanels() {
    if (GameObject* panel = smallMap.get()) panel->setActive(!bigMapOpen_);
    if (GameObject* panel = bigMap.get()) panel->setActive(bigMapOpen_);
    // Both sides get the same value to keep the image square, and at least one pixel.
    if (texture_) texture_->width = texture_->height = std::max(1, bigMapOpen_ ? bigMapTextureSize : textureSize);
}

}  // namespace eng
