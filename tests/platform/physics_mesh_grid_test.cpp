// The ray grid of static meshes must give exactly what testing every triangle gives: the same nearest hit,
// and the same set of hits for rays that want them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/mesh_grid.h"

namespace {

using eng::Vec3;
using eng::detail::MeshGrid;

// A bumpy 12 × 12 m sheet of 1 m cells with a wall standing on it, so rays meet slopes, edges and both sides.
std::vector<Vec3> bumpyCorners() {
    const auto height = [](float x, float z) { return 0.4f * std::sin(x * 0.9f) * std::cos(z * 0.7f); };
    std::vector<Vec3> corners;
    for (int z = -6; z < 6; ++z)
        for (int x = -6; x < 6; ++x) {
            const auto p = [&](int dx, int dz) {
                return Vec3{float(x + dx), height(float(x + dx), float(z + dz)), float(z + dz)};
            };
            corners.insert(corners.end(), {p(0, 0), p(0, 1), p(1, 1), p(0, 0), p(1, 1), p(1, 0)});
        }
    corners.insert(corners.end(), {{-3, -1, 2}, {3, 4, 2}, {3, -1, 2}, {-3, -1, 2}, {-3, 4, 2}, {3, 4, 2}});
    return corners;
}

// Every triangle in one cell: the plain test of each triangle, to compare with.
MeshGrid everyTriangle(const std::vector<Vec3>& corners) {
    MeshGrid all;
    all.corners = corners;
    all.origin = {-100, -100, -100};
    all.cell = 200;
    all.dims[0] = all.dims[1] = all.dims[2] = 1;
    const auto n = static_cast<uint32_t>(corners.size() / 3);
    all.cellStart = {0, n};
    for (uint32_t i = 0; i < n; ++i) all.cellTriangles.push_back(i);
    return all;
}

struct Nearest : eng::detail::MeshRayReceiver {
    int triangle = -1;
    float fraction = 1;
    float hit(int t, float f, const Vec3&) override {
        triangle = t, fraction = f;
        return f;
    }
};

struct Every : eng::detail::MeshRayReceiver {
    std::set<int> triangles;
    float hit(int t, float, const Vec3&) override {
        triangles.insert(t);
        return 1;
    }
};

TEST(MeshGrid, RaysFindWhatTestingEveryTriangleFinds) {
    const std::vector<Vec3> corners = bumpyCorners();
    const MeshGrid grid = eng::detail::buildMeshGrid(corners);
    const MeshGrid all = everyTriangle(corners);
    ASSERT_GT(grid.dims[0] * grid.dims[1] * grid.dims[2], 1);

    eng::Random random(5);
    std::vector<std::pair<Vec3, Vec3>> rays = {
        {{0.5f, 3, 0.5f}, {0.5f, -3, 0.5f}},   // straight down
        {{0, 3, 0}, {0, -3, 0}},               // down a shared vertex
        {{-8, 0.1f, 0}, {8, 0.1f, 0}},         // level, from outside the sheet
        {{0, 1, -8}, {0, 1, 8}},               // along a grid line into the wall's front
        {{0, 1, 8}, {0, 1, -8}},               // and from behind it (its back face is not hit)
        {{2, 0.2f, 2}, {2.01f, 0.2f, 2}},      // a short segment near the wall's edge
    };
    for (int i = 0; i < 300; ++i) {
        const Vec3 from{random.range(-9.0f, 9.0f), random.range(0.5f, 5.0f), random.range(-9.0f, 9.0f)};
        const Vec3 along{random.range(-1.0f, 1.0f), random.range(-1.0f, 0.1f), random.range(-1.0f, 1.0f)};
        rays.push_back({from, from + along * random.range(0.05f, 20.0f)});
    }
    int hits = 0;
    for (const auto& [from, to] : rays) {
        Nearest fromGrid, fromAll;
        eng::detail::raycastMeshGrid(grid, from, to, 1, fromGrid);
        eng::detail::raycastMeshGrid(all, from, to, 1, fromAll);
        Every everyFromGrid, everyFromAll;
        eng::detail::raycastMeshGrid(grid, from, to, 1, everyFromGrid);
        eng::detail::raycastMeshGrid(all, from, to, 1, everyFromAll);
        EXPECT_EQ(everyFromGrid.triangles, everyFromAll.triangles);
        // Triangles meeting at the hit point tie; any of them is the answer, at the same distance.
        EXPECT_EQ(fromGrid.fraction, fromAll.fraction) << from.x << " " << from.y << " " << from.z;
        EXPECT_EQ(fromGrid.triangle < 0, fromAll.triangle < 0);
        EXPECT_TRUE(fromGrid.triangle < 0 || everyFromAll.triangles.count(fromGrid.triangle));
        hits += fromAll.triangle >= 0;
    }
    EXPECT_GT(hits, 60);  // a good part of the table really meets the mesh
}

TEST(MeshGrid, FlatAndEmptyMeshes) {
    // A single flat quad: the grid is one cell thick and still answers.
    const std::vector<Vec3> quad = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {-50, 0, -50}, {50, 0, 50}, {50, 0, -50}};
    const MeshGrid grid = eng::detail::buildMeshGrid(quad);
    Nearest down;
    eng::detail::raycastMeshGrid(grid, {10, 5, -20}, {10, -5, -20}, 1, down);
    EXPECT_EQ(down.triangle, 1);
    EXPECT_FLOAT_EQ(down.fraction, 0.5f);
    Nearest missed;
    eng::detail::raycastMeshGrid(grid, {60, 5, 0}, {60, -5, 0}, 1, missed);
    EXPECT_EQ(missed.triangle, -1);

    const MeshGrid empty = eng::detail::buildMeshGrid({});
    EXPECT_EQ(eng::detail::raycastMeshGrid(empty, {0, 1, 0}, {0, -1, 0}, 1, missed), 1);
}

}  // namespace
