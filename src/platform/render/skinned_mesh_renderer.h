#pragma once
// Skinned meshes: one mesh bent by a character's bones. The mesh is modelled in the character's rest pose
// (in the space of the object that draws it); every vertex follows up to four bones with weights, and each
// bone's bind pose says where that bone stood, in mesh space, at rest.
//
// SkinnedMeshRenderer works out one matrix per bone each frame, on the CPU and without GL (headless runs
// and the recording backend see the same numbers), from the bones' world poses: a ragdoll that re-parents
// the hips away from the character keeps its skin on them. The GPU blends the matrices per vertex
// ("skinned_lit" shader). Its bounds follow the bones, so culling sees a body wherever its limbs are.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/mat4.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace eng {

class GameObject;

// The GLES 3.0 vertex stage guarantees 256 uniform vectors; 64 bones of three rows each leave room for
// the rest of the lit vertex stage.
inline constexpr int kMaxSkinBones = 64;

// Where a bone stood at rest, in mesh space.
struct BindPose {
    Vec3 position;
    Quat rotation = Quat::identity();
};

// Up to four bones per vertex; the weights add up to 1.
struct BoneInfluence {
    std::array<uint8_t, 4> bones{};
    std::array<float, 4> weights{};
};

// A skinned mesh asset ({"type": "SkinnedMesh", ...}): vertex streams, triangles, four bone indices and
// four weights per vertex, and per bone its path below the character root and its bind pose.
struct SkinnedMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<int> triangles;
    std::vector<int> boneIndices;   // four per vertex
    std::vector<float> boneWeights;  // four per vertex
    std::vector<std::string> bones;  // paths below the character root ("Hips/Spine")
    std::vector<BindPose> bindPoses;  // one per bone

    // Made by prepare() from the fields above; `mesh` stays null when they do not fit together.
    std::shared_ptr<Mesh> mesh;
    std::vector<BoneInfluence> influences;
    std::vector<Mat4> bindMatrices;  // mesh space to each bone's space at rest
    float reach = 0;                 // how far any vertex lies from the bones it follows, at rest
    std::shared_ptr<Material> material;  // white "skinned_lit": the vertex colours carry the paint

    void onEnable() { prepare(); }  // once, when read from its file
    // Checks the streams (one bad asset logs one line and draws nothing) and builds the derived data.
    void prepare(const std::string& label = "SkinnedMesh");
};

// Where vertex `vertex` lands in the renderer's space under `matrices` (one per bone), by linear blend
// skinning, as the GPU does it.
Vec3 skinnedPosition(const SkinnedMesh& skin, const Mat4* matrices, std::size_t vertex);

class SkinnedMeshRenderer : public Component {
public:
    Asset<SkinnedMesh> mesh;
    // In the mesh's bone order. Left empty, the mesh's bone paths are looked up below this object at awake.
    std::vector<Ref<GameObject>> bones;
    // Null: the mesh's shared material.
    std::shared_ptr<Material> material;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Computes this frame's bone matrices (mesh at rest to this object's space now) and bounds. A bone
    // that is gone keeps the rest pose, so the skin stays whole.
    void updatePose();
    const std::vector<Mat4>& boneMatrices() const { return matrices_; }
    // Around the bones as updatePose() found them, grown by the mesh's reach.
    const Bounds& worldBounds() const { return bounds_; }
    // Whether it has a good mesh, a material and a bone for every bind pose.
    bool drawable() const;
    Material* drawMaterial() const;
    bool isVisible() const { return visible_; }

private:
    friend struct FrameBuilder;
    std::vector<Mat4> matrices_;
    Bounds bounds_{};
    int firstBone_ = -1;  // where this frame's matrices start in the frame's list; -1: not drawn
    bool visible_ = false;
    bool reportedMissingBone_ = false;
};

}  // namespace eng
