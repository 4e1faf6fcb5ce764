/*
 * Holds a mesh's vertex streams and index lists, taking each new list by move and raising version_
 * so that a change can be noticed. Bounds depend on positions alone and are recomputed when those
 * are set. MeshRewrite writes to the same vectors through references and leaves bounds and version
 * to its destructor. recalculateNormals uses the positions and triangles as they stand, so it has
 * to run after both are set.
 */
#include "platform/render/mesh.h"

#include "platform/render/resource_id.h"

namespace eng {

Mesh::Mesh() : id_(detail::nextResourceId()) {}

void Mesh::setPositions(std::vector<Vec3> positions) {
    positions_ = std::move(positions);
    recalculateBounds();
    ++version_;
}

void Mesh::setNormals(std::vector<Vec3> normals) {
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::setTangents(std::vector<Vec4> tangents) {
    tangents_ = std::move(tangents);
    ++version_;
}

void Mesh::setUVs(std::vector<Vec2> uvs) {
    uvs_ = std::move(uvs);
    ++version_;
}

void Mesh::setColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    ++version_;
}

void Mesh::setSubMeshCount(int count) {
    submeshes_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    ++version_;
}

void Mesh::setTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    // Setting submesh 2 on an empty mesh makes three lists, with 0 and 1 left empty.
    if (submesh >= subMeshCount()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(indices);
    ++version_;
}

const std::vector<uint32_t>& Mesh::triangles(int submesh) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<uint32_t> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return submeshes_[static_cast<std::size_t>(submesh)];
}

void Mesh::recalculateBounds() {
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real point, since starting from zero would pull the origin into every box.
    Vec3 lo = positions_[0], hi = positions_[0];
    for (const Vec3& p : positions_) {
        lo = min(lo, p);
        hi = max(hi, p);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

namespace {
// The one triangle list of a rewritten mesh, the others dropped.
std::vector<uint32_t>& soleSubmesh(std::vector<std::vector<uint32_t>>& submeshes) {
    submeshes.resize(1);
    return submeshes.front();
}
}  // namespace

// The indices reference points into the submesh list, so the submesh count must not change while
// the rewrite lives.
MeshRewrite::MeshRewrite(Mesh& mesh)
    : positions(mesh.positions_),
      normals(mesh.normals_),
      tangents(mesh.tangents_),
      uvs(mesh.uvs_),
      colors(mesh.colors_),
      indices(soleSubmesh(mesh.submeshes_)),
      mesh_(mesh) {
    positions.clear();
    normals.clear();
    tangents.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

MeshRewrite::~MeshRewrite() {
    mesh_.recalculateBounds();
    ++mesh_.version_;
}

void Mesh::recalculateNormals() {
    std::vector<Vec3> sums(positions_.size());
    for (const auto& indices : submeshes_) {
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
            // One bad index drops the whole triangle, before any corner is read.
            if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
            // Clockwise triangles seen from the front face along their normal in our left-handed space.
            const Vec3 n = cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
            // The cross product is left unnormalised because its length is twice the triangle's
            // area: legs of 2 and 3 at a right angle add a vector of length 6, which gives larger
            // faces more weight.
            sums[a] += n;
            sums[b] += n;
            sums[c] += n;
        }
    }
    for (Vec3& n : sums) n = normalize(n);
    normals_ = std::move(sums);
    ++version_;
}

}  // namespace eng
