// Boxes against triangle meshes: the separating-axis contacts of one box and one triangle, and crates dropped
// onto a mesh floor coming to rest on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "physics_scene.h"
#include "platform/math/quat.h"
#include "platform/physics/box_triangle_contact.h"

namespace {

using eng::Vec3;
using eng::detail::BoxTriangleContact;

// A unit box (half extents 0.5) against one triangle given in the box's space; contacts up to 2 cm apart.
struct ContactCase {
    const char* name;
    Vec3 triangle[3];
    int count;            // contacts expected
    Vec3 normal;          // from the triangle toward the box (when count > 0)
    float distance;       // of every contact (negative: overlapping)
    float minX = -1e9f;   // every contact point lies at x >= minX
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

// A big floor triangle whose plane is y = h, wound so its normal points up.
ContactCase floorAt(const char* name, float h, int count, float distance) {
    return {name, {{-5, h, -5}, {-5, h, 15}, {15, h, -5}}, count, {0, 1, 0}, distance};
}

const ContactCase kContactCases[] = {
    floorAt("RestingFlatGivesAllFourCorners", -0.5f, 4, 0),
    floorAt("SunkALittleGivesTheDepth", -0.495f, 4, -0.005f),
    floorAt("HoveringWithinReach", -0.51f, 4, 0.01f),
    floorAt("HoveringBeyondReach", -0.6f, 0, 0),
    // The triangle covers only x >= 0: two corners plus the two points where the face leaves it.
    {"HalfOverTheEdge", {{0, -0.5f, -5}, {0, -0.5f, 5}, {10, -0.5f, -5}}, 4, {0, 1, 0}, 0, 0},
    // Smaller than the bottom face: its own corners, held by the box's face.
    {"SmallTriangleUnderTheFace", {{-0.2f, -0.499f, -0.2f}, {-0.2f, -0.499f, 0.2f}, {0.2f, -0.499f, -0.2f}}, 3,
     {0, 1, 0}, -0.001f},
    // Touching the top from above: both sides of a triangle push.
    {"FromAboveItPushesDown", {{-5, 0.5f, -5}, {15, 0.5f, -5}, {-5, 0.5f, 15}}, 4, {0, -1, 0}, 0},
    // Faces overlap, but the triangle's near edge passes 0.14 m beside the box's vertical edge.
    {"SeparatedOnlyByAnEdgePair", {{-0.4f, 0, 1.6f}, {1.6f, 0, -0.4f}, {2, -1, 2}}, 0, {}, 0},
    {"DegenerateTriangle", {{0, -0.5f, 0}, {1, -0.5f, 0}, {2, -0.5f, 0}}, 0, {}, 0},
};

class BoxTriangle : public ::testing::TestWithParam<ContactCase> {};

TEST_P(BoxTriangle, ContactsFromKnownPlacements) {
    const ContactCase& c = GetParam();
    BoxTriangleContact out[eng::detail::kMaxBoxTriangleContacts];
    const int n = eng::detail::boxTriangleContacts({0.5f, 0.5f, 0.5f}, c.triangle, 0.02f, out);
    ASSERT_EQ(n, c.count);
    for (int i = 0; i < n; ++i) {
        expectNear(out[i].normal, c.normal, 1e-5f);
        EXPECT_NEAR(out[i].distance, c.distance, 1e-5f);
        EXPECT_GE(out[i].pointOnTriangle.x, c.minX - 1e-5f);
        // The point lies in the triangle's plane, and the box's matching point is `distance` along the normal.
        EXPECT_NEAR(eng::dot(out[i].pointOnTriangle - c.triangle[0], c.normal), 0, 1e-5f);
        const Vec3 onBox = out[i].pointOnTriangle + out[i].normal * out[i].distance;
        EXPECT_LE(std::max({std::fabs(onBox.x), std::fabs(onBox.y), std::fabs(onBox.z)}), 0.5f + 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BoxTriangle, ::testing::ValuesIn(kContactCases));

TEST(BoxTriangleEdges, CrossingEdgesMeetAtOnePoint) {
    // A box turned 45° about y pokes its vertical edge 7 mm past a triangle's edge that runs across it.
    const eng::Quat turn = eng::euler({0, 45, 0});
    const Vec3 edgeAt{0.7f, 0, 0};  // the box's edge reaches x = 0.707 along the world x axis
    Vec3 triangle[3] = {edgeAt + Vec3{0, 0, -1}, edgeAt + Vec3{0, 0, 1}, edgeAt + Vec3{2, 0.3f, 0}};
    for (Vec3& p : triangle) p = eng::inverse(turn) * p;
    BoxTriangleContact out[eng::detail::kMaxBoxTriangleContacts];
    ASSERT_EQ(eng::detail::boxTriangleContacts({0.5f, 0.5f, 0.5f}, triangle, 0.02f, out), 1);
    expectNear(turn * out[0].normal, {-1, 0, 0}, 1e-3f);
    EXPECT_NEAR(out[0].distance, 0.7f - 0.70711f, 1e-4f);
}

// Crates dropped onto a floor of small triangles (like level geometry) settle flat on it and sleep.
struct DropCase {
    const char* name;
    Vec3 eulers;  // the crate's starting rotation
    float height;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class PhysicsBoxOnMesh : public PhysicsScene, public ::testing::WithParamInterface<DropCase> {
protected:
    void floorMesh() {
        constexpr int kCells = 10;  // 1 m cells, 20 × 20 m
        std::vector<Vec3> vertices;
        std::vector<uint32_t> indices;
        for (int z = 0; z <= 2 * kCells; ++z)
            for (int x = 0; x <= 2 * kCells; ++x) vertices.push_back({float(x - kCells), 0, float(z - kCells)});
        const uint32_t row = 2 * kCells + 1;
        for (uint32_t z = 0; z < 2 * kCells; ++z)
            for (uint32_t x = 0; x < 2 * kCells; ++x) {
                const uint32_t i = z * row + x;
                indices.insert(indices.end(), {i, i + row, i + row + 1, i, i + row + 1, i + 1});
            }
        world.createObject("Floor").addComponent<eng::MeshCollider>()->setMesh(std::move(vertices), std::move(indices));
    }
};

TEST_P(PhysicsBoxOnMesh, DroppedCrateRestsFlatAndSleeps) {
    floorMesh();
    eng::GameObject& crate = box("Crate", {0.3f, GetParam().height, 0.2f}, {1, 1, 1}, true, eng::euler(GetParam().eulers));
    frames(300);
    const auto* rb = crate.getComponent<eng::Rigidbody>();
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    // Face down: one of the crate's axes points straight up.
    const eng::Quat q = crate.transform().rotation();
    float best = 0;
    for (const Vec3 axis : {Vec3::right(), Vec3::up(), Vec3::forward()}) best = std::max(best, std::fabs((q * axis).y));
    EXPECT_GT(best, 0.999f);
    EXPECT_TRUE(rb->isSleeping());
}

INSTANTIATE_TEST_SUITE_P(Drops, PhysicsBoxOnMesh,
                         ::testing::Values(DropCase{"Flat", {0, 0, 0}, 1.5f}, DropCase{"OnAnEdge", {0, 20, 40}, 2},
                                           DropCase{"OnACorner", {35, 10, 45}, 3}));

}  // namespace
