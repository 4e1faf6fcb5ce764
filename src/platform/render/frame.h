#pragma once
// One frame as the renderer front end hands it to a backend: per camera (in drawing order) its viewport,
// clear and matrices, its culled, sorted draw list and its full-screen work after the geometry; the
// frame's lights, ambient and fog; and the UI overlay drawn over everything.
#include <vector>

#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/post_pass.h"

namespace eng {

class Component;
class Mesh;
class Material;
struct SkinnedMesh;
struct UiDrawList;

struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    const Component* source = nullptr;  // the renderer component that asked for the draw
    Mat4 model;
    float viewDepth = 0;  // distance along the camera's forward, for back-to-front blending
    // A skinned draw: its bone weights, and where its bone matrices start in FrameData::boneMatrices.
    const SkinnedMesh* skin = nullptr;
    int firstBone = 0;
};

struct CameraPass {
    const Camera* camera = nullptr;
    PixelRect viewport;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor;
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    Vec3 position;
    std::vector<DrawItem> draws;
    // Where the camera draws: null is the frame, else the camera's target texture.
    RenderTexturePtr target;
    bool flatShading = false;  // lit surfaces drawn with their colours only
    // With post work (see post_pass.h) the camera draws into `colorTarget` and `post` runs after it.
    RenderTexturePtr colorTarget;
    std::vector<FullScreenCommand> post;
};

struct LightItem {
    LightType type = LightType::Directional;
    Vec3 direction;  // directional: the way the light travels
    Vec3 position;   // point
    Color color;
    float intensity = 1;  // the backend multiplies it in, after decoding the colour in the linear space
    float range = 0;
};

struct FrameData {
    int width = 0;
    int height = 0;
    std::vector<CameraPass> passes;
    std::vector<LightItem> lights;
    RenderSettings settings;
    // The bone matrices of this frame's skinned meshes, one run per renderer (see DrawItem::firstBone).
    std::vector<Mat4> boneMatrices;
    // The UI of this frame, in pixels of the whole target (origin bottom-left); null draws no UI.
    const UiDrawList* overlay = nullptr;
};

}  // namespace eng
