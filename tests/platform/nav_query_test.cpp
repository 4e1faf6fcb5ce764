// Baking, loading and the questions asked of a navigation mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "nav_test_scene.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/nav/nav_query.h"
#include "temp_folder.h"

namespace {

using eng::NavPathStatus;
using eng::Vec3;

constexpr float kRadius = 0.5f;  // the default agent radius the town is baked for

// Height is ignored, so a mesh surface lying slightly above or below the asked point doesn't count
// as an error.
float horizontalDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct PathCase {
    std::string name;
    Vec3 start, end;
    uint32_t mask;
    NavPathStatus status;
    Vec3 last;  // where the path must end (checked when there is a path)
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures; without
// it the struct would be dumped as raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class NavPathTable : public testing::TestWithParam<PathCase> {};

TEST_P(NavPathTable, StatusAndCorners) {
    const PathCase& c = GetParam();
    const eng::NavMesh mesh = navtest::town();
    const eng::NavQuery query(mesh);
    eng::NavPath path;
    EXPECT_EQ(query.calculatePath(c.start, c.end, path, c.mask), c.status);
    // The status is reported twice, as the return value and inside the path, and the two must
    // agree.
    EXPECT_EQ(path.status, c.status);
    // With no path the corners are empty, so front() and back() below would be undefined; such
    // cases leave their last point unset.
    if (c.status == NavPathStatus::None) {
        EXPECT_TRUE(path.corners.empty());
        return;
    }
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(horizontalDistance(path.corners.front(), c.start), 0.1f);
    EXPECT_LT(horizontalDistance(path.corners.back(), c.last), 0.3f);
    // No leg of the path cuts through the wall (x -1..1, z -6..6, kept a radius clear).
    for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
        const Vec3 a = path.corners[i], b = path.corners[i + 1];
        for (float t = 0; t <= 1.0f; t += 0.01f) {
            const Vec3 p = a + (b - a) * t;
            // A point is in the wall only if both axes are inside: |x| under 1 + 0.5 - 0.1 = 1.4
            // and |z| under 6.4. The 0.1 m slack lets a path hug the mesh edge at 1.5. Each leg is
            // sampled in hundredths, so a 20 m leg is tested every 0.2 m.
            EXPECT_FALSE(std::fabs(p.x) < 1 + kRadius - 0.1f && std::fabs(p.z) < 6 + kRadius - 0.1f)
                << "leg " << i << " crosses the wall at " << p.x << ", " << p.z;
        }
    }
}

// Partial means both ends are found but the mask leaves no link between them; an end with no mesh
// near it, whether in the wall, 100 m off or 30 m up, gives None instead.
INSTANTIATE_TEST_SUITE_P(
    Town, NavPathTable,
    testing::Values(
        PathCase{"AroundTheWall", {-10, 0, 0}, {10, 0, 0}, eng::kNavAllAreas, NavPathStatus::Complete, {10, 0, 0}},
        PathCase{"OpenGround", {-10, 0, -15}, {10, 0, -15}, eng::kNavAllAreas, NavPathStatus::Complete, {10, 0, -15}},
        PathCase{"OverTheBridge", {-10, 0, -15}, {35, 0, 0}, eng::kNavAllAreas, NavPathStatus::Complete, {35, 0, 0}},
        // Without the pavement area the island is out of reach: the path stops where the bridge begins.
        PathCase{"IslandWalkableOnly", {10, 0, 0}, {35, 0, 0}, eng::navAreaMask(eng::kNavAreaWalkable),
                 NavPathStatus::Partial, {20, 0, 0}},
        PathCase{"EndInsideTheWall", {-10, 0, 0}, {0, 0, 0}, eng::kNavAllAreas, NavPathStatus::None, {}},
        PathCase{"EndFarOffTheMesh", {-10, 0, 0}, {0, 0, 100}, eng::kNavAllAreas, NavPathStatus::None, {}},
        PathCase{"StartHighAboveTheMesh", {-10, 30, 0}, {10, 0, 0}, eng::kNavAllAreas, NavPathStatus::None, {}}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

class NavQueryTest : public testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so the mesh must stay above
    // the query made from it.
    eng::NavMesh mesh = navtest::town();
    eng::NavQuery query{mesh};
};

TEST_F(NavQueryTest, SampleUsesATrueSphereAndMissesWithInfiniteDistance) {
    const eng::NavHit above = query.samplePosition({5, 1.5f, 10}, 2);
    ASSERT_TRUE(above.hit);
    EXPECT_NEAR(above.position.y, 0, 0.15f);
    EXPECT_NEAR(above.distance, 1.5f, 0.15f);
    EXPECT_EQ(above.mask, eng::navAreaMask(eng::kNavAreaWalkable));

    // Past the east edge (x 19.5) and up: 1.5 m across and 1.5 m up is 2.1 m away, inside a 2 m box but
    // outside a 2 m sphere.
    const eng::NavHit outside = query.samplePosition({21, 1.5f, 10}, 2);
    EXPECT_FALSE(outside.hit);
    EXPECT_EQ(outside.distance, eng::mathf::kInfinity);
    // The same point is 2.12 m from the edge, so a 2.5 m radius reaches it: the miss above came
    // from distance alone.
    EXPECT_TRUE(query.samplePosition({21, 1.5f, 10}, 2.5f).hit);

    EXPECT_EQ(query.samplePosition({25, 0, 0}, 1).mask, eng::navAreaMask(navtest::kPavement));
    // The mask filters the search itself: walkable ground ends near x 20, 5 m away, so nothing is
    // left within 1 m.
    EXPECT_FALSE(query.samplePosition({25, 0, 0}, 1, eng::navAreaMask(eng::kNavAreaWalkable)).hit);
    // The nearest mesh to the wall's centre is 1.5 m away, beyond the 0.5 m tolerance.
    EXPECT_FALSE(query.isOnMesh({0, 0, 0}, 0.5f));
    EXPECT_TRUE(query.isOnMesh({-10, 0.2f, 0}, 0.5f));
}

TEST_F(NavQueryTest, ClosestEdgeNormalIsHorizontalAndPointsInward) {
    const eng::NavHit wall = query.findClosestEdge({-10, 0, 0});
    ASSERT_TRUE(wall.hit);
    EXPECT_NEAR(wall.position.x, -1 - kRadius, 0.25f);
    // The wall face at x -1 is pushed out by the radius to -1.5, which is 8.5 m from the start at
    // -10.
    EXPECT_NEAR(wall.distance, 10 - 1 - kRadius, 0.25f);
    EXPECT_NEAR(wall.normal.x, -1, 1e-3f);
    EXPECT_EQ(wall.normal.y, 0);

    // From just outside the east edge the point is pulled onto the edge itself: the normal still points in.
    const eng::NavHit edge = query.findClosestEdge({19.8f, 0, 10});
    ASSERT_TRUE(edge.hit);
    // Distance is measured after the pull onto the edge, so it is about 0 rather than the 0.3 m
    // from 19.8 to 19.5. A normal taken from point minus edge would have no direction here.
    EXPECT_NEAR(edge.distance, 0, 0.05f);
    EXPECT_NEAR(edge.normal.x, -1, 1e-3f);
    EXPECT_EQ(edge.normal.y, 0);
}

TEST_F(NavQueryTest, RaycastStopsAtTheWallAndCrossesOpenGround) {
    // These are the ends of the AroundTheWall path: a path may bend round the wall, while a ray
    // stops at it.
    const eng::NavHit blocked = query.raycast({-10, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(blocked.hit);
    EXPECT_NEAR(blocked.position.x, -1 - kRadius, 0.25f);
    EXPECT_NEAR(blocked.distance, 10 - 1 - kRadius, 0.25f);
    EXPECT_NEAR(blocked.normal.x, -1, 1e-3f);

    const eng::NavHit open = query.raycast({-10, 0, -15}, {10, 0, -15});
    EXPECT_FALSE(open.hit);
    EXPECT_LT(horizontalDistance(open.position, {10, 0, -15}), 0.01f);
    // An unblocked ray reports its end point and full length, unlike a missed sample, whose
    // distance is infinite.
    EXPECT_NEAR(open.distance, 20, 0.01f);
}

TEST_F(NavQueryTest, RandomPointsLieOnTheMeshWithinTheRadius) {
    // The generator is shared state, so a fixed seed keeps its draws the same from run to run.
    eng::gameRandom().seed(7);
    const Vec3 center{-10, 0, -10};
    for (int i = 0; i < 30; ++i) {
        Vec3 p;
        ASSERT_TRUE(query.randomPointInRadius(center, 3, p));
        // The bound has no slack: a point on a polygon that merely overlaps the circle would fail.
        EXPECT_LE(horizontalDistance(p, center), 3.0f);
        EXPECT_TRUE(query.isOnMesh(p, 0.05f));
    }
}

TEST_F(NavQueryTest, NonFiniteInputMissesWithOneWarning) {
    eng::LogCapture log;
    const float nan = std::nanf("");
    eng::NavPath path;
    EXPECT_EQ(query.calculatePath({nan, 0, 0}, {10, 0, 0}, path), NavPathStatus::None);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
    EXPECT_FALSE(query.samplePosition({0, eng::mathf::kInfinity, 0}, 2).hit);
    EXPECT_FALSE(query.findClosestEdge({0, 0, nan}).hit);
    // One warning per refused call: the path made the first, the sample and the edge search one
    // each.
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 3);
}

TEST(NavMeshAsset, BytesRoundTripAndBadBytesAreRefused) {
    std::optional<eng::NavMesh> baked = eng::NavMesh::bake(navtest::townInput(), {});
    ASSERT_TRUE(baked);
    // The hash is stamped before the bytes are written, so it must survive both a full load and a
    // read from the bytes alone.
    baked->setSourceHash(0x0123456789ABCDEFull);
    EXPECT_GT(baked->tileCount(), 1);  // the town spans several tiles
    const std::optional<eng::NavMesh> loaded = eng::NavMesh::fromBytes(baked->toBytes());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->tileCount(), baked->tileCount());
    EXPECT_EQ(loaded->polygonCount(), baked->polygonCount());
    // Writing the loaded mesh again must give identical bytes, which catches losses that equal
    // tile and polygon counts would hide.
    EXPECT_EQ(loaded->toBytes(), baked->toBytes());
    EXPECT_EQ(loaded->sourceHash(), 0x0123456789ABCDEFull);
    EXPECT_EQ(eng::NavMesh::sourceHashOf(baked->toBytes()), 0x0123456789ABCDEFull);
    EXPECT_EQ(eng::NavMesh::sourceHashOf("not a mesh"), std::nullopt);

    // Shipped next to its scene and loaded through the asset files.
    const test::TempFolder folder;
    const std::string savedRoot = eng::assetRoot();
    eng::setAssetRoot(folder.path().string());
    const std::string bytes = baked->toBytes();
    folder.write("town.navmesh", bytes);
    const std::optional<eng::NavMesh> asset = eng::NavMesh::loadAsset("town.navmesh");
    // The asset root is global, so it is restored before the assertion below, which returns from
    // the test on failure and would leave later tests in the temporary folder.
    eng::setAssetRoot(savedRoot);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->polygonCount(), baked->polygonCount());

    eng::LogCapture log;
    // Only the tail is cut, so a check of the opening bytes alone would still accept this.
    EXPECT_FALSE(eng::NavMesh::fromBytes(bytes.substr(0, bytes.size() - 10)));
    EXPECT_FALSE(eng::NavMesh::fromBytes("not a mesh"));
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 2);
}

TEST(NavMeshBake, BadInputIsRefusedWithOneLine) {
    eng::LogCapture log;
    eng::NavBuildInput in = navtest::townInput();
    // Index 0 is a valid vertex, but one extra index leaves an incomplete triangle.
    in.indices.push_back(0);
    EXPECT_FALSE(eng::NavMesh::bake(in, {}));
    eng::NavBuildSettings settings;
    settings.cellSize = 0;
    EXPECT_FALSE(eng::NavMesh::bake(navtest::townInput(), settings));
    // Lines of every level are counted, so each refused bake may log exactly one line in total.
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
