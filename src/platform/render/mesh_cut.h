#pragma once
// Cutting closed triangle meshes with planes, for authoring tools (the fracture tool's broken props).
// Meshes here are plain lists; faces are wound so that cross(b - a, c - a) points out of the solid, as
// the built-in primitives are.
#include <cstdint>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/math/vec.h"

namespace eng {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position
    std::vector<Vec2> uvs;      // one per position
    std::vector<std::vector<uint32_t>> submeshes;  // three indices per triangle
    // Per vertex, which closed shell it belongs to. Empty: found from the triangles (corners at the same
    // position joined). Cutting keeps it, so shells that touch after a cut are still told apart.
    std::vector<uint32_t> shells;
};

struct MeshHalves {
    MeshData front;  // the part on the side the plane's normal points to
    MeshData back;
};

// Splits a mesh of closed convex shells (boxes, and pieces cut from them, which are convex again) along
// `plane`. Triangles that cross it are split; where the plane cuts through a shell the cut is closed with
// flat faces in submesh `capSubmesh`, facing out of its half, UVs projected onto the plane. Cut points are
// computed the same way from both triangles of an edge, so each half is as closed as the input. A concave
// shell would get a wrong (convex) cut face.
MeshHalves cutMesh(const MeshData& mesh, const Plane& plane, int capSubmesh);

// Enclosed volume of a closed, outward-wound mesh (divergence theorem over its triangles); shells add up.
float meshVolume(const MeshData& mesh);
// Box around the positions; an empty mesh gives a zero box at the origin.
Bounds meshBounds(const MeshData& mesh);
bool meshEmpty(const MeshData& mesh);

}  // namespace eng
