// Cutting closed meshes: every half stays closed (each edge shared by exactly two triangles, caps
// included) and the halves add up to the whole, whatever the plane.
#include <gtest/gtest.h>

#include "fracture_mesh_checks.h"
#include "platform/core/random.h"
#include "platform/render/mesh_cut.h"
#include "platform/render/primitives.h"

#include <vector>

namespace eng {
namespace {

using test::openEdges;

// A closed cube of side 1 around `offset`. Moving it changes the positions alone, since normals
// and uvs do not depend on where it stands. Its triangles are all in submesh 0, which leaves 1 for
// the cut faces.
MeshData cube(Vec3 offset = {}) {
    const auto mesh = makeCubeMesh(1);
    MeshData data{mesh->positions(), mesh->normals(), mesh->uvs(), {mesh->triangles(0)}};
    for (Vec3& p : data.positions) p += offset;
    return data;
}

// Two separate cubes in one mesh, as a prop made of several boxes is.
MeshData twoCubes() {
    MeshData data = cube();
    const MeshData other = cube({1.5f, 0.2f, 0});
    // Taken before the insert below: the second cube's indices must be shifted by the corner count
    // of the first.
    const auto base = static_cast<uint32_t>(data.positions.size());
    data.positions.insert(data.positions.end(), other.positions.begin(), other.positions.end());
    data.normals.insert(data.normals.end(), other.normals.begin(), other.normals.end());
    data.uvs.insert(data.uvs.end(), other.uvs.begin(), other.uvs.end());
    for (uint32_t i : other.submeshes[0]) data.submeshes[0].push_back(base + i);
    return data;
}

// Pieces of pieces, as the fracture tool makes them: cut faces get cut again.
TEST(FractureMeshCut, PiecesOfRandomCutsAreClosedAndKeepTheVolume) {
    Random random(11);
    for (const MeshData& whole : {cube(), twoCubes()}) {
        ASSERT_EQ(openEdges(whole), 0);
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<MeshData> pieces{whole};
            for (int round = 0; round < 3; ++round) {
                std::vector<MeshData> next;
                for (const MeshData& piece : pieces) {
                    const Bounds bounds = meshBounds(piece);
                    // A random point inside the piece's bounds, so most planes hit it; one through
                    // an empty corner of the box, or between the two cubes, may still leave a half
                    // empty.
                    const Vec3 point = bounds.min() + scale(bounds.size(), {random.value(), random.value(), random.value()});
                    MeshHalves halves = cutMesh(piece, Plane(random.onUnitSphere(), point), 1);
                    for (MeshData* half : {&halves.front, &halves.back}) {
                        EXPECT_EQ(openEdges(*half), 0) << "trial " << trial << " round " << round;
                        // The volume is signed, so an inside-out half would come out negative; the
                        // margin is for rounding on thin slivers.
                        EXPECT_GE(meshVolume(*half), -1e-5f);
                        // Empty halves have no bounds to pick the next cut from, and they add
                        // nothing to the sum.
                        if (!meshEmpty(*half)) next.push_back(std::move(*half));
                    }
                }
                pieces = std::move(next);
            }
            float volume = 0;
            for (const MeshData& piece : pieces) volume += meshVolume(piece);
            EXPECT_NEAR(volume, meshVolume(whole), 1e-4f) << "trial " << trial;
        }
    }
}

TEST(FractureMeshCut, CutFacesGoToTheirOwnSubmeshFacingOutOfTheirHalf) {
    const MeshHalves halves = cutMesh(cube(), Plane(Vec3::up(), Vec3{0, 0.1f, 0}), 1);
    ASSERT_EQ(halves.front.submeshes.size(), 2u);
    ASSERT_FALSE(halves.front.submeshes[1].empty());
    const auto& cap = halves.front.submeshes[1];
    for (std::size_t t = 0; t < cap.size(); t += 3) {
        const Vec3 a = halves.front.positions[cap[t]], b = halves.front.positions[cap[t + 1]], c = halves.front.positions[cap[t + 2]];
        EXPECT_NEAR(a.y, 0.1f, 1e-6f);
        // The cross product of two edges gives the side the winding faces, which is checked apart
        // from the stored normal.
        EXPECT_LT(cross(b - a, c - a).y, 0) << "the upper half's cap faces down";
        EXPECT_EQ(halves.front.normals[cap[t]], Vec3::down());
    }
    // The cube reaches from -0.5 to 0.5, so a cut at 0.1 leaves 0.4 above and 0.6 below.
    EXPECT_NEAR(meshVolume(halves.front), 0.4f, 1e-5f);
    EXPECT_NEAR(meshVolume(halves.back), 0.6f, 1e-5f);
}

TEST(FractureMeshCut, PlaneMissingTheMeshLeavesOneHalfEmpty) {
    // The cube ends at x = 0.5 and the plane stands at x = 2 facing +x, so the whole cube lies
    // behind it.
    const MeshHalves halves = cutMesh(cube(), Plane(Vec3::right(), Vec3{2, 0, 0}), 1);
    EXPECT_TRUE(meshEmpty(halves.front));
    EXPECT_NEAR(meshVolume(halves.back), 1, 1e-6f);
}

}  // namespace
}  // namespace eng
