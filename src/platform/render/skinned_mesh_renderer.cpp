/*
 * Turns skin data into a drawable mesh, then works out bone matrices and bounds at each pose
 * update. prepare() checks the streams and derives the bind matrices, normalised weights and
 * reach; a null `mesh` afterwards is how the renderer knows there is nothing to draw. awake()
 * resolves the bones by path, and updatePose() combines each bone's current pose with its bind
 * matrix. skinnedPosition() blends such matrices for a single vertex on the CPU.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/enabled_list.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace eng {

namespace {

// Why the streams do not fit together, or empty when they do.
std::string skinProblem(const SkinnedMesh& s) {
    // prepare() indexes the streams without further checks, so whatever it assumes about sizes and
    // ranges has to be tested here.
    const std::size_t n = s.positions.size();
    if (n == 0) return "no vertices";
    if (!s.normals.empty() && s.normals.size() != n) return "normals do not match the vertices";
    if (!s.colors.empty() && s.colors.size() != n) return "colours do not match the vertices";
    if (s.boneIndices.size() != n * 4 || s.boneWeights.size() != n * 4)
        return "bone indices and weights are not four per vertex";
    if (s.bones.empty() || s.bones.size() != s.bindPoses.size()) return "bones and bind poses do not match";
    if (s.bones.size() > static_cast<std::size_t>(kMaxSkinBones))
        return "more than " + std::to_string(kMaxSkinBones) + " bones";
    if (s.triangles.size() % 3 != 0) return "the triangle list is not whole triangles";
    for (int i : s.triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= n) return "a triangle names a vertex past the list";
    for (int b : s.boneIndices)
        if (b < 0 || static_cast<std::size_t>(b) >= s.bones.size()) return "a vertex names a bone past the list";
    // An infinite weight would pass the sign test alone and then divide to NaN when prepare()
    // normalises it.
    for (float w : s.boneWeights)
        if (!std::isfinite(w) || w < 0) return "a bone weight is negative or not a number";
    return {};
}

}  // namespace

void SkinnedMesh::prepare(const std::string& label) {
    // Old results go first, so a failed check leaves `mesh` null instead of a mesh from an earlier
    // call.
    mesh.reset();
    influences.clear();
    bindMatrices.clear();
    if (const std::string problem = skinProblem(*this); !problem.empty()) {
        log::warning("Skinned mesh \"" + label + "\": " + problem + "; not drawn");
        return;
    }
    const std::size_t n = positions.size();
    // The inverse takes a mesh-space point into the bone's space at rest: for an unrotated bone at
    // (0, 1, 0), the point (0, 1.5, 0) becomes (0, 0.5, 0).
    for (const BindPose& b : bindPoses) bindMatrices.push_back(inverse(Mat4::trs(b.position, b.rotation, Vec3::one())));
    influences.resize(n);
    reach = 0;
    for (std::size_t v = 0; v < n; ++v) {
        BoneInfluence& in = influences[v];
        float total = 0;
        // Weights are divided by their total so that they add up to 1: 2, 1, 1, 0 become 0.5,
        // 0.25, 0.25, 0.
        for (std::size_t k = 0; k < 4; ++k) total += boneWeights[v * 4 + k];
        for (std::size_t k = 0; k < 4; ++k) {
            const auto bone = static_cast<std::size_t>(boneIndices[v * 4 + k]);
            // The index fits a byte because skinProblem() has limited the bones to kMaxSkinBones.
            in.bones[k] = static_cast<uint8_t>(bone);
            // Weights that add up to nothing leave the vertex on its first bone.
            in.weights[k] = total > 0 ? boneWeights[v * 4 + k] / total : (k == 0 ? 1.0f : 0.0f);
            // Slots without weight are left out, so an unused slot that names a distant bone does
            // not inflate the bounds.
            if (in.weights[k] > 0) reach = std::max(reach, length(positions[v] - bindPoses[bone].position));
        }
    }
    mesh = std::make_shared<Mesh>();
    mesh->name = label;
    mesh->setPositions(positions);
    if (!normals.empty()) mesh->setNormals(normals);
    if (!colors.empty()) mesh->setColors(colors);
    std::vector<uint32_t> indices(triangles.begin(), triangles.end());
    mesh->setTriangles(std::move(indices));
    if (normals.empty()) mesh->recalculateNormals();
    material = std::make_shared<Material>("skinned_lit", label);
}

Vec3 skinnedPosition(const SkinnedMesh& skin, const Mat4* matrices, std::size_t vertex) {
    const BoneInfluence& in = skin.influences[vertex];
    Vec3 out;
    for (std::size_t k = 0; k < 4; ++k)
        if (in.weights[k] > 0) out += multiplyPoint3x4(matrices[in.bones[k]], skin.positions[vertex]) * in.weights[k];
    return out;
}

void SkinnedMeshRenderer::awake() {
    if (!mesh || !mesh->mesh) return;
    if (bones.empty()) {
        for (const std::string& path : mesh->bones) {
            Transform* bone = transform().find(path);
            if (!bone) log::warning("SkinnedMeshRenderer on " + gameObject().name() + ": no bone \"" + path + "\"");
            // A bone that was not found still takes its place as null, because bones and
            // bindMatrices are matched by index.
            bones.emplace_back(bone ? &bone->gameObject() : nullptr);
        }
    }
    matrices_.assign(mesh->bindMatrices.size(), Mat4::identity());
}

void SkinnedMeshRenderer::onEnable() { detail::addEnabled(this); }

void SkinnedMeshRenderer::onDisable() {
    detail::removeEnabled(this);
    visible_ = false;
}

bool SkinnedMeshRenderer::drawable() const {
    return mesh && mesh->mesh && drawMaterial() && bones.size() == mesh->bindMatrices.size();
}

Material* SkinnedMeshRenderer::drawMaterial() const {
    if (material) return material.get();
    return mesh ? mesh->material.get() : nullptr;
}

void SkinnedMeshRenderer::updatePose() {
    if (!drawable()) return;
    const std::size_t count = bones.size();
    matrices_.resize(count);
    const Mat4 toLocal = transform().worldToLocalMatrix();
    const Mat4& toWorld = transform().localToWorldMatrix();
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
        const GameObject* bone = bones[i].get();
        // The flag limits this to one warning per renderer, though the pose is updated again and
        // again.
        if (!bone && !reportedMissingBone_) {
            reportedMissingBone_ = true;
            log::warning("SkinnedMeshRenderer on " + gameObject().name() +
                         ": a bone is gone; its skin keeps the rest pose");
        }
        const Mat4& bind = mesh->bindMatrices[i];
        // Read from the right: mesh space to the bone's rest space, out to the world by its pose
        // now, then into this object's space. For an unscaled bone still at rest the product is
        // the identity, which is why the identity stands in for a missing bone.
        matrices_[i] = bone ? toLocal * bone->transform().localToWorldMatrix() * bind : Mat4::identity();
        const Vec3 at = bone ? bone->transform().position()
                             : multiplyPoint3x4(toWorld, mesh->bindPoses[i].position);
        // The box starts at the first bone; growing a default box instead would pull the origin
        // into it.
        if (first) bounds_ = {at, {}};
        else bounds_.encapsulate(at);
        first = false;
    }
    // Twice the reach, to leave one reach on each side: a reach of 0.5 adds 1 to each dimension.
    bounds_.expand(2 * mesh->reach);
}

}  // namespace eng
