#pragma once
// A uniform grid over the triangles of a static mesh collider, for ray queries. A ray walks only the cells it
// passes, nearest first, and stops at the cell holding its nearest hit: a short probe touches one or two
// cells, and a long ray stops where it first meets the mesh (a tree walk would visit every node along the
// whole ray before its answer is known). Contacts and sweeps keep using Bullet's own tree of the mesh.
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"

namespace eng::detail {

struct MeshGrid {
    Vec3 origin;      // the grid's low corner, in the mesh's space
    float cell = 1;   // edge of a cubic cell
    int dims[3] = {0, 0, 0};
    std::vector<uint32_t> cellStart;      // per cell, where its triangles begin in cellTriangles (one extra at the end)
    std::vector<uint32_t> cellTriangles;  // triangle indices, cell by cell
    std::vector<Vec3> corners;            // three per triangle, in the mesh's order
};

// Grid over triangles given as their corners, three per triangle.
MeshGrid buildMeshGrid(std::vector<Vec3> corners);

// Receives the front faces a ray crosses (fractions of the way from its start to its end) and answers the
// fraction beyond which hits no longer matter.
struct MeshRayReceiver {
    virtual float hit(int triangle, float fraction, const Vec3& normal) = 0;

protected:
    ~MeshRayReceiver() = default;
};

// The front faces the segment from `from` to `to` crosses nearer than `closest` (a fraction of the segment),
// each given to `receiver`; returns the last answer of the receiver (or `closest`). A triangle spanning
// several cells the ray passes may be given more than once (the same hit each time). The triangle test is
// Bullet's own (same plane and edge tolerances), so hits match its tree queries.
float raycastMeshGrid(const MeshGrid& grid, const Vec3& from, const Vec3& to, float closest, MeshRayReceiver& receiver);

}  // namespace eng::detail
