#pragma once
// Camera component: looks along its object's +Z. Cameras draw in order of `depth` (lower first) into
// their viewport rectangle, each clearing as its flags say and drawing only the layers in its mask.
// A camera with a `targetTexture` draws into that texture instead of the frame (a map shown in a UI
// RawImage); its viewport rectangle is then in fractions of the texture, and it gets no full-screen passes.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/mat4.h"
#include "platform/render/render_target.h"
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
    RenderTexturePtr targetTexture;  // null: the frame; give it a depth buffer for 3D geometry
    bool flatShading = false;  // lit surfaces in their plain colours, unlit (a cheap map view)
    // Draw distance per layer (small props go sooner than buildings): objects whose bounds are farther
    // than this from the camera are culled. 0 leaves the layer to the far plane. Set from code.
    std::array<float, 32> layerCullDistances{};

    void onEnable() override;
    void onDisable() override;

    bool drawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask) >> layer) & 1u) != 0;
    }
    // Whether bounds on `layer` this far from the camera (at their nearest) are within its draw distance.
    bool withinDrawDistance(int layer, float distance) const {
        const float limit = layer >= 0 && layer < 32 ? layerCullDistances[static_cast<std::size_t>(layer)] : 0.0f;
        return !(limit > 0) || distance <= limit;
    }
    Mat4 projectionMatrix(float aspect) const;
    // World to camera space: the inverse of the camera's position and rotation (scale ignored).
    Mat4 worldToCameraMatrix() const;
    PixelRect pixelRect(int targetWidth, int targetHeight) const;
    // A world point in pixels of the screen, or of the target texture (origin bottom-left), and its
    // distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // The ray through a point in pixels of the screen (or of the target texture), from the near plane
    // toward the far plane; `length` receives the distance between the two (the reach of a pick).
    Ray screenPointToRay(Vec2 screenPoint, float* length = nullptr) const;

    // The enabled camera tagged "MainCamera" first enabled, or null.
    static Camera* main();
    // Every enabled camera, in drawing order (depth, then the order they were enabled). The list is
    // refilled by the next call.
    static const std::vector<Camera*>& allCameras();

private:
    PixelRect screenRect() const;  // the viewport in pixels of what it draws into
    static float aspectOf(const PixelRect& r);
};

}  // namespace eng
