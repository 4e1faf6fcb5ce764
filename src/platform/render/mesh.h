#pragma once
// A mesh built at run time: vertex streams (positions, normals, tangents, UVs, colours) and one index list per
// submesh (each submesh is drawn with the renderer's material of the same index). The data stays readable
// on the CPU; every change bumps `version` so the GPU copy is refreshed before the next draw.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/vec.h"

namespace eng {

class MeshRewrite;

class Mesh : public std::enable_shared_from_this<Mesh> {
public:
    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name = "Mesh";

    // Setting positions recomputes the bounds. Normals, UVs and colours are optional; a stream whose
    // length differs from the positions is ignored when drawing (with one warning).
    void setPositions(std::vector<Vec3> positions);
    void setNormals(std::vector<Vec3> normals);
    // Per-vertex tangents (direction, w the handedness), kept for scripts that build or read them; no
    // shader of ours reads them yet, so they are not uploaded.
    void setTangents(std::vector<Vec4> tangents);
    void setUVs(std::vector<Vec2> uvs);
    void setColors(std::vector<Color> colors);
    // Triangle list of one submesh; the submesh count grows to hold `submesh`.
    void setTriangles(std::vector<uint32_t> indices, int submesh = 0);
    void setSubMeshCount(int count);
    // Smooth normals from the triangles (area-weighted average per vertex).
    void recalculateNormals();
    void recalculateBounds();

    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec4>& tangents() const { return tangents_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<Color>& colors() const { return colors_; }
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    // Empty for an out-of-range submesh.
    const std::vector<uint32_t>& triangles(int submesh) const;
    const Bounds& bounds() const { return bounds_; }

    // Unique for the life of the process (never reused, unlike addresses).
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }

private:
    friend class MeshRewrite;
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec4> tangents_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> submeshes_;
    Bounds bounds_{};
    uint64_t id_;
    uint32_t version_ = 1;
};

// Meshes rebuilt every frame (particles, trails, lines) are rewritten in place, so their storage is
// reused and a steady frame allocates nothing:
//
//   { MeshRewrite out(mesh); out.positions.push_back(p); ... out.indices.push_back(0); ... }
//
// The streams start empty but keep their capacity, and the mesh is left with one submesh (`indices`).
// When the rewrite ends the bounds are recomputed and the version bumps.
class MeshRewrite {
public:
    explicit MeshRewrite(Mesh& mesh);
    ~MeshRewrite();
    MeshRewrite(const MeshRewrite&) = delete;
    MeshRewrite& operator=(const MeshRewrite&) = delete;

    std::vector<Vec3>& positions;
    std::vector<Vec3>& normals;
    std::vector<Vec4>& tangents;
    std::vector<Vec2>& uvs;
    std::vector<Color>& colors;
    std::vector<uint32_t>& indices;

private:
    Mesh& mesh_;
};

}  // namespace eng
