/*
 * Merges the meshes below a root into one mesh per layer, with one submesh per material.
 * combineStaticMeshes() collects the renderers, append() bakes each part's vertices into the
 * root's space and sorts its triangles by material, and a hidden child object per layer then
 * carries the result. The root can still move and take the merged mesh along, but a part moved on
 * its own afterwards no longer changes what is drawn.
 */
#include "platform/render/static_batching.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace eng {

namespace {

// The four vectors keep equal lengths: a part that lacks a stream adds filler values. The flags
// record whether some part had real data, so a stream of nothing but filler is left off the final
// mesh.
struct Streams {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    bool anyNormals = false, anyUVs = false, anyColors = false;
};

// The merged geometry of one layer: shared vertex streams, one index list per material.
struct LayerBatch {
    Streams streams;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::vector<uint32_t>> indices;

    // Both lists grow together, and the shared position later becomes the submesh number.
    // Materials are compared by pointer, so two equal copies stay separate. Adding another
    // material can invalidate the returned reference.
    std::vector<uint32_t>& indicesFor(const std::shared_ptr<Material>& m) {
        for (std::size_t i = 0; i < materials.size(); ++i)
            if (materials[i] == m) return indices[i];
        materials.push_back(m);
        return indices.emplace_back();
    }
};

// Submeshes beyond the material list use its last entry: with 2 materials, submesh 3 gets
// materials[1]. The list must not be empty, which the caller checks.
const std::shared_ptr<Material>& materialFor(const MeshRenderer& r, int submesh) {
    const auto i = static_cast<std::size_t>(submesh);
    return i < r.materials.size() ? r.materials[i] : r.materials.back();
}

void append(LayerBatch& batch, const MeshRenderer& r, const Mat4& toRoot) {
    const Mesh& mesh = *r.mesh;
    Streams& s = batch.streams;
    // Offset of this part's first vertex in the merged streams: after parts of 24 and 8 vertices,
    // its triangle 0, 1, 2 becomes 32, 33, 34.
    const auto base = static_cast<uint32_t>(s.positions.size());
    const std::size_t n = mesh.positions().size();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
    const Mat4 normalMatrix = transpose(inverse(toRoot));
    const bool hasNormals = mesh.normals().size() == n, hasUVs = mesh.uvs().size() == n;
    const bool hasColors = mesh.colors().size() == n;
    s.anyNormals |= hasNormals;
    s.anyUVs |= hasUVs;
    s.anyColors |= hasColors;
    for (std::size_t i = 0; i < n; ++i) {
        s.positions.push_back(multiplyPoint3x4(toRoot, mesh.positions()[i]));
        s.normals.push_back(hasNormals ? normalize(multiplyVector(normalMatrix, mesh.normals()[i])) : Vec3::up());
        s.uvs.push_back(hasUVs ? mesh.uvs()[i] : Vec2{});
        s.colors.push_back(hasColors ? mesh.colors()[i] : Color::white());
    }
    // A mirrored part turns its triangles inside out unless their order is reversed.
    const bool mirrored = determinant(toRoot) < 0;
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& tri = mesh.triangles(sub);
        auto& out = batch.indicesFor(materialFor(r, sub));
        for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
            // Tested before the offset is added, since an index past this part's vertices could
            // otherwise land on another part's.
            if (tri[t] >= n || tri[t + 1] >= n || tri[t + 2] >= n) continue;
            out.push_back(base + tri[t]);
            out.push_back(base + tri[mirrored ? t + 2 : t + 1]);
            out.push_back(base + tri[mirrored ? t + 1 : t + 2]);
        }
    }
}

}  // namespace

// Returns how many renderers were merged, not how many combined objects were made; 0 also when the
// root is in no world.
int combineStaticMeshes(GameObject& root) {
    World* world = root.world();
    if (!world) return 0;
    std::vector<MeshRenderer*> renderers;
    root.getComponentsInChildren(renderers);
    const Mat4 worldToRoot = inverse(root.transform().localToWorldMatrix());
    std::map<int, LayerBatch> layers;
    int merged = 0;
    for (MeshRenderer* r : renderers) {
        // Merged parts are disabled below and the combined objects are hidden, so a second call
        // picks up neither of them.
        if (!r->enabled() || !r->mesh || r->materials.empty() || (r->gameObject().flags() & kHidden)) continue;
        append(layers[r->gameObject().layer()], *r, worldToRoot * r->transform().localToWorldMatrix());
        r->setEnabled(false);
        ++merged;
    }
    for (auto& [layer, batch] : layers) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "Combined " + root.name() + " layer " + std::to_string(layer);
        Streams& s = batch.streams;
        mesh->setPositions(std::move(s.positions));
        if (s.anyNormals) mesh->setNormals(std::move(s.normals));
        if (s.anyUVs) mesh->setUVs(std::move(s.uvs));
        if (s.anyColors) mesh->setColors(std::move(s.colors));
        for (std::size_t i = 0; i < batch.indices.size(); ++i)
            mesh->setTriangles(std::move(batch.indices[i]), static_cast<int>(i));
        GameObject& holder = world->createObject(mesh->name, &root.transform());
        holder.setFlags(kHidden | kDontSave);
        holder.setLayer(layer);
        // The vertices are already in the root's space, so the holder needs an identity local
        // transform; anything else would be applied on top.
        holder.transform().setLocalPositionAndRotation(Vec3::zero(), Quat::identity());
        holder.transform().setLocalScale(Vec3::one());
        auto* r = holder.addComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        // The order matches the submesh numbers given to setTriangles() above.
        r->materials = std::move(batch.materials);
    }
    return merged;
}

}  // namespace eng
