#include "platform/physics/mesh_grid.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {
namespace {

// About this many cells per triangle: surfaces fill a small part of their box, so most cells stay empty.
constexpr double kCellsPerTriangle = 2;
constexpr float kBig = 1e30f;

int64_t cellCount(const int (&dims)[3]) { return int64_t{dims[0]} * dims[1] * dims[2]; }

void sizeGrid(MeshGrid& grid, const Vec3& extent, std::size_t triangles) {
    const double target = std::max(8.0, kCellsPerTriangle * static_cast<double>(triangles));
    const float longest = std::max({extent.x, extent.y, extent.z});
    float cell = static_cast<float>(std::cbrt(double{extent.x} * extent.y * extent.z / target));
    cell = std::max(cell, longest / 4096);
    for (;; cell *= 1.25f) {
        for (int a = 0; a < 3; ++a) grid.dims[a] = std::max(1, static_cast<int>(std::ceil(extent[a] / cell)));
        if (static_cast<double>(cellCount(grid.dims)) <= 2 * target) break;
    }
    grid.cell = cell;
}

int cellIndex(const MeshGrid& grid, int x, int y, int z) { return (z * grid.dims[1] + y) * grid.dims[0] + x; }

// Whether a triangle overlaps the cube of half edge `half` around the origin on the axes made by crossing
// its edges with the cube's (the cube's own axes and the triangle's plane are tested by the caller).
bool edgeAxesOverlap(const Vec3 (&v)[3], float half) {
    for (int i = 0; i < 3; ++i) {
        const Vec3 e = v[(i + 1) % 3] - v[i];
        for (int k = 0; k < 3; ++k) {
            Vec3 unit;
            unit[k] = 1;
            const Vec3 axis = cross(e, unit);
            const float p0 = dot(v[0], axis), p1 = dot(v[1], axis), p2 = dot(v[2], axis);
            const float r = half * (std::fabs(axis.x) + std::fabs(axis.y) + std::fabs(axis.z));
            if (std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r) return false;
        }
    }
    return true;
}

// Calls `visit(cell)` for each cell the triangle overlaps.
template <typename Visit>
void cellsOfTriangle(const MeshGrid& grid, const Vec3* t, Visit&& visit) {
    const Vec3 n = cross(t[1] - t[0], t[2] - t[0]);
    if (!(sqrLength(n) > 0)) return;  // degenerate: no ray can hit it
    const float planeOffset = dot(n, t[0]);
    const float half = grid.cell * 0.5f * (1 + 1e-3f);  // a hair larger, so a triangle on a border is in both cells
    const float reach = half * (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z));
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        const float mn = std::min({t[0][a], t[1][a], t[2][a]}) - grid.origin[a];
        const float mx = std::max({t[0][a], t[1][a], t[2][a]}) - grid.origin[a];
        lo[a] = std::clamp(static_cast<int>(std::floor(mn / grid.cell - 1e-3f)), 0, grid.dims[a] - 1);
        hi[a] = std::clamp(static_cast<int>(std::floor(mx / grid.cell + 1e-3f)), 0, grid.dims[a] - 1);
    }
    for (int z = lo[2]; z <= hi[2]; ++z)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int x = lo[0]; x <= hi[0]; ++x) {
                const Vec3 center = grid.origin + Vec3{x + 0.5f, y + 0.5f, z + 0.5f} * grid.cell;
                if (std::fabs(dot(n, center) - planeOffset) > reach) continue;
                const Vec3 local[3] = {t[0] - center, t[1] - center, t[2] - center};
                if (edgeAxesOverlap(local, half)) visit(cellIndex(grid, x, y, z));
            }
}

// Bullet's ray-triangle test (btTriangleRaycastCallback with back faces filtered), on our numbers.
bool frontFaceHit(const Vec3* t, const Vec3& from, const Vec3& to, float closest, float& fraction, Vec3& normal) {
    const Vec3 v10 = t[1] - t[0], v20 = t[2] - t[0];
    const Vec3 n = cross(v10, v20);
    const float planeOffset = dot(t[0], n);
    const float distA = dot(n, from) - planeOffset;
    const float distB = dot(n, to) - planeOffset;
    if (distA * distB >= 0 || distA <= 0) return false;  // does not cross, or crosses from behind
    fraction = distA / (distA - distB);
    if (!(fraction < closest)) return false;
    const float edgeTolerance = sqrLength(n) * -0.0001f;
    const Vec3 p = from * (1 - fraction) + to * fraction;
    const Vec3 v0p = t[0] - p, v1p = t[1] - p, v2p = t[2] - p;
    if (dot(cross(v0p, v1p), n) < edgeTolerance || dot(cross(v1p, v2p), n) < edgeTolerance ||
        dot(cross(v2p, v0p), n) < edgeTolerance)
        return false;
    normal = normalize(n);
    return true;
}

}  // namespace

MeshGrid buildMeshGrid(std::vector<Vec3> corners) {
    MeshGrid grid;
    grid.corners = std::move(corners);
    const std::size_t triangles = grid.corners.size() / 3;
    Vec3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
    for (const Vec3& p : grid.corners) lo = min(lo, p), hi = max(hi, p);
    if (triangles == 0) return grid;
    const Vec3 extent = hi - lo;
    const float pad = std::max(1e-3f, 1e-4f * std::max({extent.x, extent.y, extent.z}));
    grid.origin = lo - Vec3{pad, pad, pad};
    sizeGrid(grid, extent + Vec3{2 * pad, 2 * pad, 2 * pad}, triangles);

    // Two passes: count each cell's triangles, then fill them in (cell by cell, in triangle order).
    grid.cellStart.assign(static_cast<std::size_t>(cellCount(grid.dims)) + 1, 0);
    for (std::size_t i = 0; i < triangles; ++i)
        cellsOfTriangle(grid, &grid.corners[3 * i], [&](int cell) { ++grid.cellStart[static_cast<std::size_t>(cell) + 1]; });
    for (std::size_t c = 1; c < grid.cellStart.size(); ++c) grid.cellStart[c] += grid.cellStart[c - 1];
    grid.cellTriangles.resize(grid.cellStart.back());
    std::vector<uint32_t> fill(grid.cellStart.begin(), grid.cellStart.end() - 1);
    for (std::size_t i = 0; i < triangles; ++i)
        cellsOfTriangle(grid, &grid.corners[3 * i],
                        [&](int cell) { grid.cellTriangles[fill[static_cast<std::size_t>(cell)]++] = static_cast<uint32_t>(i); });
    return grid;
}

float raycastMeshGrid(const MeshGrid& grid, const Vec3& from, const Vec3& to, float closest, MeshRayReceiver& receiver) {
    if (grid.cellTriangles.empty()) return closest;
    // The part of the segment inside the grid's box, as fractions [enter, leave] of the segment.
    const Vec3 d = to - from;
    float enter = 0, leave = 1;
    for (int a = 0; a < 3; ++a) {
        const float lo = grid.origin[a], hi = grid.origin[a] + grid.cell * static_cast<float>(grid.dims[a]);
        if (d[a] == 0) {
            if (from[a] < lo || from[a] > hi) return closest;
            continue;
        }
        float t0 = (lo - from[a]) / d[a], t1 = (hi - from[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave) return closest;

    // Cell walk (Amanatides and Woo): the next border crossed on each axis, as a fraction of the segment.
    int cell[3], step[3];
    float next[3], delta[3];
    const Vec3 start = from + d * enter;
    for (int a = 0; a < 3; ++a) {
        cell[a] = std::clamp(static_cast<int>(std::floor((start[a] - grid.origin[a]) / grid.cell)), 0, grid.dims[a] - 1);
        step[a] = d[a] > 0 ? 1 : -1;
        if (d[a] == 0) {
            next[a] = delta[a] = kBig;
            continue;
        }
        const float border = grid.origin[a] + grid.cell * static_cast<float>(cell[a] + (d[a] > 0 ? 1 : 0));
        next[a] = (border - from[a]) / d[a];
        delta[a] = grid.cell / std::fabs(d[a]);
    }
    for (;;) {
        const int c = cellIndex(grid, cell[0], cell[1], cell[2]);
        for (uint32_t k = grid.cellStart[static_cast<std::size_t>(c)]; k < grid.cellStart[static_cast<std::size_t>(c) + 1]; ++k) {
            const uint32_t tri = grid.cellTriangles[k];
            float fraction;
            Vec3 normal;
            if (frontFaceHit(&grid.corners[3 * tri], from, to, closest, fraction, normal))
                closest = receiver.hit(static_cast<int>(tri), fraction, normal);
        }
        const int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        // Done once the segment or the grid ends, or the nearest hit so far lies before the next cell.
        if (next[axis] > leave || next[axis] >= closest) break;
        cell[axis] += step[axis];
        if (cell[axis] < 0 || cell[axis] >= grid.dims[axis]) break;
        next[axis] += delta[axis];
    }
    return closest;
}

}  // namespace eng::detail
