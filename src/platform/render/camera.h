#pragma once
// Camera component: looks along its object's +Z. Cameras draw in order of `depth` (lower first) into
// their viewport rectangle, each clearing as its flags say and drawing only the layers in its mask.
#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/mat4.h"
#include "platform/scene/component.h"

namespace eng {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// Pixel rectangle on the render target, origin at the bottom-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height; negative mirrors the view
    float depth = 0;
    Rect rect{0, 0, 1, 1};  // viewport, in fractions of the target
    int cullingMask = -1;  // bit n draws layer n; -1 draws every layer
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    void onEnable() override;
    void onDisable() override;

    bool drawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask) >> layer) & 1u) != 0;
    }
    Mat4 projectionMatrix(float aspect) const;
    // World to camera space: the inverse of the camera's position and rotation (scale ignored).
    Mat4 worldToCameraMatrix() const;
    PixelRect pixelRect(int targetWidth, int targetHeight) const;
    // A world point in pixels of the screen (origin bottom-left) and its distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;

    // The enabled camera tagged "MainCamera" first enabled, or null.
    static Camera* main();
    // Every enabled camera, in drawing order (depth, then the order they were enabled). The list is
    // refilled by the next call.
    static const std::vector<Camera*>& allCameras();
};

}  // namespace eng
