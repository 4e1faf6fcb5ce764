// Queries against one known scene, as a table: hits and misses, layer masks, trigger choices, negative and
// infinite lengths, starting inside colliders, back faces, and buffer limits.
#include <string>
#include <vector>

#include "physics_scene.h"

namespace {

using eng::QueryTriggerInteraction;
using eng::Vec3;

// Picks the physics call that run makes and also how a row's a and b are read. The box and capsule
// casts use both for their shape, so run fixes their direction to +Z; the ray and sphere casts
// take their direction from b.
enum class Kind {
    Ray, RayAll, Line, SphereCast, BoxCast, CapsuleCast, OverlapSphere, OverlapBox, OverlapCapsule, CheckSphere, CheckBox, CheckCapsule
};

struct QueryCase {
    const char* label;
    Kind kind;
    // A direction need not have unit length, since distances are in world units either way: the
    // row with {0, 0, 3} still expects the wall at 4.9. For the capsule kinds these are the two
    // ends of the inner segment.
    Vec3 a, b;  // origin and direction, line ends, or centre and half extents
    float size = 0;  // radius (sphere and capsule casts, sphere overlaps)
    // Passed on only by the ray, ray-all and cast kinds. Lines get their length from their ends,
    // and overlaps and checks have none, so the 0 in those rows has no effect.
    float distance = eng::mathf::kInfinity;
    uint32_t mask = eng::kAllLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    // The number of slots offered to the ray-all and overlap calls; the kinds with a single answer
    // ignore it.
    int buffer = 8;
    // The comparison covers names, count and order. A check query returns only yes or no, so its
    // row holds the name to report for yes, or nothing when no is expected.
    std::vector<std::string> expected;  // names, nearest (or first) first
    float firstDistance = -1;           // checked when not negative
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a failing row, not
// the raw bytes of the struct.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.label; }

constexpr auto kIgnore = QueryTriggerInteraction::Ignore;
// Masks hold one bit per layer, so layer 3 is the value 8, not 3. It must match the layer given to
// Far in SetUp.
constexpr uint32_t kLayer3 = 1u << 3;

// Expected distances run from the start to the first touch, so a cast's own size comes off: the
// wall's front is at 4.9, a ray travels 4.9, a sphere of radius 0.5 travels 4.4 and a box of half
// extent 0.25 travels 4.65. A collider the query starts inside is passed over: from z = 5 inside
// the wall, the ray reaches Far after 9.9 - 5 = 4.9. Rows with UseGlobal expect Zone, so they rely
// on the world's setting reporting triggers.
const QueryCase kCases[] = {
    {"ray reports the trigger first by default", Kind::Ray, {0, 1, 0}, {0, 0, 1}, 0, eng::mathf::kInfinity, eng::kAllLayers, QueryTriggerInteraction::UseGlobal, 1, {"Zone"}, 2},
    {"ray ignoring triggers", Kind::Ray, {0, 1, 0}, {0, 0, 3}, 0, eng::mathf::kInfinity, eng::kAllLayers, kIgnore, 1, {"Wall"}, 4.9f},
    {"ray on layer 3 only", Kind::Ray, {0, 1, 0}, {0, 0, 1}, 0, eng::mathf::kInfinity, kLayer3, QueryTriggerInteraction::UseGlobal, 1, {"Far"}, 9.9f},
    {"ray too short", Kind::Ray, {0, 1, 0}, {0, 0, 1}, 0, 4, eng::kAllLayers, kIgnore, 1, {}},
    {"ray of negative length", Kind::Ray, {0, 1, 0}, {0, 0, 1}, 0, -5, eng::kAllLayers, kIgnore, 1, {}},
    {"ray of zero length", Kind::Ray, {0, 1, 1.9f}, {0, 0, 1}, 0, 0, eng::kAllLayers, QueryTriggerInteraction::Collide, 1, {}},
    {"ray down onto the mesh", Kind::Ray, {0, 5, 0}, {0, -1, 0}, 0, eng::mathf::kInfinity, eng::kAllLayers, kIgnore, 1, {"Ground"}, 5},
    {"ray up through the mesh's back face", Kind::Ray, {-5, -1, -5}, {0, 1, 0}, 0, eng::mathf::kInfinity, eng::kAllLayers, kIgnore, 1, {}},
    {"ray starting inside the wall", Kind::Ray, {0, 1, 5}, {0, 0, 1}, 0, eng::mathf::kInfinity, eng::kAllLayers, kIgnore, 1, {"Far"}, 4.9f},
    {"ray starting inside the ball", Kind::Ray, {3, 1, 0}, {0, 0, 1}, 0, eng::mathf::kInfinity, eng::kAllLayers, kIgnore, 1, {}},
    {"ray at the ball", Kind::Ray, {3, 1, -5}, {0, 0, 1}, 0, 20, eng::kAllLayers, kIgnore, 1, {"Ball"}, 4.5f},
    {"all hits sorted", Kind::RayAll, {0, 1, 0}, {0, 0, 1}, 0, eng::mathf::kInfinity, eng::kAllLayers, QueryTriggerInteraction::UseGlobal, 8, {"Zone", "Wall", "Far"}, 2},
    {"all hits cut at the buffer", Kind::RayAll, {0, 1, 0}, {0, 0, 1}, 0, eng::mathf::kInfinity, eng::kAllLayers, QueryTriggerInteraction::UseGlobal, 2, {"Zone", "Wall"}, 2},
    {"all hits without triggers", Kind::RayAll, {0, 1, 0}, {0, 0, 1}, 0, eng::mathf::kInfinity, eng::kAllLayers, kIgnore, 8, {"Wall", "Far"}, 4.9f},
    {"line short of the wall", Kind::Line, {0, 1, 0}, {0, 1, 4}, 0, 0, eng::kAllLayers, kIgnore, 1, {}},
    {"line into the wall", Kind::Line, {0, 1, 0}, {0, 1, 6}, 0, 0, eng::kAllLayers, kIgnore, 1, {"Wall"}, 4.9f},
    {"sphere cast", Kind::SphereCast, {0, 1, 0}, {0, 0, 1}, 0.5f, eng::mathf::kInfinity, eng::kAllLayers, kIgnore, 1, {"Wall"}, 4.4f},
    {"sphere cast starting inside the wall", Kind::SphereCast, {0, 1, 5}, {0, 0, 1}, 0.3f, eng::mathf::kInfinity, eng::kAllLayers, kIgnore, 1, {"Far"}, 4.6f},
    {"sphere cast down", Kind::SphereCast, {-5, 5, -5}, {0, -1, 0}, 0.5f, 10, eng::kAllLayers, kIgnore, 1, {"Ground"}, 4.5f},
    {"sphere cast of negative length", Kind::SphereCast, {0, 1, 0}, {0, 0, 1}, 0.5f, -1, eng::kAllLayers, kIgnore, 1, {}},
    {"box cast", Kind::BoxCast, {0, 1, 0}, {0.25f, 0.25f, 0.25f}, 0, eng::mathf::kInfinity, eng::kAllLayers, kIgnore, 1, {"Wall"}, 4.65f},
    {"capsule cast", Kind::CapsuleCast, {0, 0.75f, 0}, {0, 1.25f, 0}, 0.25f, eng::mathf::kInfinity, eng::kAllLayers, kIgnore, 1, {"Wall"}, 4.65f},
    {"overlap sphere in collider order", Kind::OverlapSphere, {0, 1, 2.5f}, {}, 3, 0, eng::kAllLayers, QueryTriggerInteraction::UseGlobal, 8, {"Ground", "Wall", "Zone"}},
    {"overlap sphere cut at the buffer", Kind::OverlapSphere, {0, 1, 2.5f}, {}, 3, 0, eng::kAllLayers, QueryTriggerInteraction::UseGlobal, 2, {"Ground", "Wall"}},
    {"overlap sphere without triggers", Kind::OverlapSphere, {0, 1, 2.5f}, {}, 3, 0, eng::kAllLayers, kIgnore, 8, {"Ground", "Wall"}},
    {"overlap sphere on layer 3", Kind::OverlapSphere, {0, 1, 2.5f}, {}, 3, 0, kLayer3, QueryTriggerInteraction::UseGlobal, 8, {}},
    {"overlap sphere of zero radius", Kind::OverlapSphere, {0, 1, 5}, {}, 0, 0, eng::kAllLayers, QueryTriggerInteraction::UseGlobal, 8, {}},
    {"overlap box", Kind::OverlapBox, {0, 1, 5}, {0.5f, 0.5f, 0.5f}, 0, 0, eng::kAllLayers, QueryTriggerInteraction::UseGlobal, 8, {"Wall"}},
    {"overlap capsule through wall and ball", Kind::OverlapCapsule, {0, 1, 5}, {3, 1, 0}, 0.1f, 0, eng::kAllLayers, QueryTriggerInteraction::Ignore, 8, {"Wall", "Ball"}},
    {"overlap capsule grazing the ground", Kind::OverlapCapsule, {0, 0.05f, 5}, {3, 0.05f, 0}, 0.1f, 0, eng::kAllLayers, QueryTriggerInteraction::Ignore, 8, {"Ground", "Wall"}},
    {"check capsule in the zone", Kind::CheckCapsule, {-0.5f, 1, 2.5f}, {0.5f, 1, 2.5f}, 0.1f, 0, eng::kAllLayers, QueryTriggerInteraction::UseGlobal, 1, {"Zone"}},
    {"check sphere in the open", Kind::CheckSphere, {0, 3, -5}, {}, 0.5f, 0, eng::kAllLayers, QueryTriggerInteraction::UseGlobal, 1, {}},
    {"check sphere in the ball", Kind::CheckSphere, {3, 1, 0}, {}, 0.1f, 0, eng::kAllLayers, QueryTriggerInteraction::UseGlobal, 1, {"Ball"}},
    {"check box in the zone", Kind::CheckBox, {0, 1, 2.5f}, {0.1f, 0.1f, 0.1f}, 0, 0, eng::kAllLayers, QueryTriggerInteraction::UseGlobal, 1, {"Zone"}},
    {"check box, triggers ignored", Kind::CheckBox, {0, 1, 2.5f}, {0.1f, 0.1f, 0.1f}, 0, 0, eng::kAllLayers, kIgnore, 1, {}},
};

// The overlap rows list names in the order SetUp creates the colliders, so moving a line there
// changes what they must expect.
class QueryScene : public PhysicsScene {
protected:
    // Ground: an upward-facing two-triangle mesh at y = 0; Wall (z 4.9..5.1) and Far (z 9.9..10.1, layer 3)
    // across the +Z line from (0, 1, 0); Zone: a trigger at z 2..3; Ball: radius 0.5 at (3, 1, 0).
    // Nothing is stepped: queries must see colliders made this frame.
    void SetUp() override {
        // The override replaces the base set-up, which would not run without this call.
        PhysicsScene::SetUp();
        eng::GameObject& ground = world.createObject("Ground");
        // The winding makes the mesh face up: for the first triangle the edges (0, 0, 40) and (40,
        // 0, 40) have a cross product along +Y. Reversed, the downward ray would meet a back face
        // and miss. The triangles share the diagonal x = z, with triangle 0 on the side where z is
        // larger.
        ground.addComponent<eng::MeshCollider>()->setMesh({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}},
                                                          {0, 1, 2, 0, 2, 3});
        // Sizes here are full lengths, so 0.2 puts the faces 0.1 either side of z = 5. The box
        // queries in the table take half extents instead.
        box("Wall", {0, 1, 5}, {2, 2, 0.2f});
        box("Far", {0, 1, 10}, {2, 2, 0.2f}).setLayer(3);
        // Zone stands in front of the wall on the +Z line, so a query along it shows by its first
        // hit whether triggers were counted.
        box("Zone", {0, 1, 2.5f}, {2, 2, 1}).getComponent<eng::BoxCollider>()->setIsTrigger(true);
        sphere("Ball", {3, 1, 0}, 0.5f);
    }

    // Runs the case into a buffer one slot larger than allowed, so writes past the end show.
    std::vector<std::string> run(const QueryCase& c, float& firstDistance) {
        std::vector<std::string> names;
        // Stays -1 for a miss and for overlaps and checks, which give no distance; the caller
        // compares this value between two runs.
        firstDistance = -1;
        eng::RaycastHit hit;
        // The query is the argument of this lambda, so it has already filled hit by the time the
        // body runs. On a miss nothing in hit is read.
        auto single = [&](bool found) {
            if (!found) return;
            names.push_back(hit.gameObject->name());
            firstDistance = hit.distance;
            EXPECT_EQ(hit.collider->gameObject().name(), hit.gameObject->name());
        };
        // The extra last slot is a marker: it starts with a null collider and lies outside the
        // span, so it must still be null after the call. With a buffer of 2 there are three slots
        // and the query may fill two.
        std::vector<eng::RaycastHit> hits(static_cast<std::size_t>(c.buffer) + 1);
        std::vector<eng::Collider*> found(static_cast<std::size_t>(c.buffer) + 1, nullptr);
        const std::span<eng::RaycastHit> hitSpan(hits.data(), static_cast<std::size_t>(c.buffer));
        const std::span<eng::Collider*> foundSpan(found.data(), static_cast<std::size_t>(c.buffer));
        int count = 0;
        switch (c.kind) {
            case Kind::Ray: single(physics.raycast(c.a, c.b, hit, c.distance, c.mask, c.triggers)); break;
            case Kind::Line: single(physics.linecast(c.a, c.b, hit, c.mask, c.triggers)); break;
            case Kind::SphereCast: single(physics.sphereCast(c.a, c.size, c.b, hit, c.distance, c.mask, c.triggers)); break;
            case Kind::BoxCast:
                // Here b holds the half extents, which leaves no field for a direction.
                single(physics.boxCast(c.a, c.b, {0, 0, 1}, hit, eng::Quat::identity(), c.distance, c.mask, c.triggers));
                break;
            case Kind::CapsuleCast:
                single(physics.capsuleCast(c.a, c.b, c.size, {0, 0, 1}, hit, c.distance, c.mask, c.triggers));
                break;
            case Kind::RayAll:
                // When more is hit than fits, the nearest hits must be the ones kept: with two
                // slots for Zone, Wall and Far, the row expects Zone and Wall.
                count = physics.raycastAll(c.a, c.b, hitSpan, c.distance, c.mask, c.triggers);
                for (int i = 0; i < count; ++i) names.push_back(hits[static_cast<std::size_t>(i)].gameObject->name());
                // With no hits the first slot holds only its default distance, so the -1 must
                // stand.
                if (count > 0) firstDistance = hits[0].distance;
                EXPECT_EQ(hits.back().collider, nullptr) << "wrote past the buffer";
                break;
            case Kind::OverlapSphere:
            case Kind::OverlapBox:
                // Both shapes fill the same span of colliders, so they share the reading and the
                // marker check below.
                count = c.kind == Kind::OverlapSphere
                            ? physics.overlapSphere(c.a, c.size, foundSpan, c.mask, c.triggers)
                            : physics.overlapBox(c.a, c.b, foundSpan, eng::Quat::identity(), c.mask, c.triggers);
                for (int i = 0; i < count; ++i) names.push_back(found[static_cast<std::size_t>(i)]->gameObject().name());
                EXPECT_EQ(found.back(), nullptr) << "wrote past the buffer";
                break;
            case Kind::OverlapCapsule:
                // The grazing row has its segment at y = 0.05 with radius 0.1, so it dips to -0.05
                // and touches the ground, while its top at 0.15 stays under the ball's lowest
                // point at 0.5.
                count = physics.overlapCapsule(c.a, c.b, c.size, foundSpan, c.mask, c.triggers);
                for (int i = 0; i < count; ++i) names.push_back(found[static_cast<std::size_t>(i)]->gameObject().name());
                EXPECT_EQ(found.back(), nullptr) << "wrote past the buffer";
                break;
            case Kind::CheckCapsule:
                // Echoes the expected name on a yes. If the row expects nothing, at(0) throws on
                // the empty list and the test fails, so an unwanted yes does not pass unnoticed.
                if (physics.checkCapsule(c.a, c.b, c.size, c.mask, c.triggers)) names.push_back(c.expected.at(0));
                break;
            case Kind::CheckSphere:
                if (physics.checkSphere(c.a, c.size, c.mask, c.triggers)) names.push_back(c.expected.at(0));
                break;
            case Kind::CheckBox:
                if (physics.checkBox(c.a, c.b, eng::Quat::identity(), c.mask, c.triggers)) names.push_back(c.expected.at(0));
                break;
        }
        return names;
    }
};

class PhysicsQuery : public QueryScene, public ::testing::WithParamInterface<QueryCase> {};
// The tests on this fixture run once and take no row. GoogleTest wants one fixture class per
// suite, so they cannot share the name of the parameterised one.
class PhysicsQueryScene : public QueryScene {};

TEST_P(PhysicsQuery, AnswersFromKnownGeometry) {
    const QueryCase& c = GetParam();
    float firstDistance = -1;
    EXPECT_EQ(run(c, firstDistance), c.expected);
    // A negative value in the row means that its distance is not checked.
    if (c.firstDistance >= 0) {
        EXPECT_NEAR(firstDistance, c.firstDistance, 2e-3f);
    }
    // The same question twice gives the same answer (no state leaks between queries).
    float again = -1;
    EXPECT_EQ(run(c, again), c.expected);
    // Exact equality is meant: the scene has not changed between the runs, so even the last bit
    // should match. When nothing is hit both values are -1.
    EXPECT_EQ(again, firstDistance);
}

// Makes one test per row, each with a freshly built scene, so a row added to the table runs
// without further changes.
INSTANTIATE_TEST_SUITE_P(Table, PhysicsQuery, ::testing::ValuesIn(kCases));

TEST_F(PhysicsQueryScene, ClosestPointsOnEachShape) {
    eng::GameObject& pill = world.createObject("Pill");
    pill.transform().setPosition({-5, 1, 0});
    pill.addComponent<eng::CapsuleCollider>();  // radius 0.5, height 2, upright
    eng::GameObject& cube = world.createObject("Hull");
    cube.transform().setPosition({-5, 1, 5});
    auto* hull = cube.addComponent<eng::MeshCollider>();
    // The single triangle lies on the z = -0.5 face, yet the table expects a surface near z =
    // +0.5, so the convex shape has to come from all eight corners and not from the index list.
    hull->setMesh({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
                  {0, 1, 2});
    hull->setConvex(true);
    struct Case {
        const char* object;
        Vec3 from, expected;
    };
    // A point outside goes to the nearest surface point: the wall spans x -1 to 1 and y 0 to 2, so
    // (3, 3, 5) clamps to (1, 2, 5). The pill's height of 2 includes its caps, which puts its top
    // at y = 2.
    const Case cases[] = {
        {"Wall", {0, 1, 0}, {0, 1, 4.9f}},         {"Wall", {0.2f, 1.5f, 5}, {0.2f, 1.5f, 5}},  // inside: itself
        {"Wall", {3, 3, 5}, {1, 2, 5}},            {"Ball", {3, 1, -5}, {3, 1, -0.5f}},
        {"Ground", {1, 3, 2}, {1, 0, 2}},          {"Ground", {1, -2, 2}, {1, 0, 2}},  // a mesh has no inside
        {"Ground", {30, 1, 0}, {20, 0, 0}},        {"Pill", {-5, 5, 0}, {-5, 2, 0}},
        {"Pill", {-3, 1, 0}, {-4.5f, 1, 0}},       {"Pill", {-5, 0.5f, 0.1f}, {-5, 0.5f, 0.1f}},
        {"Hull", {-5, 1, 7}, {-5, 1, 5.54f}},  // hulls carry Bullet's 4 cm collision margin       {"Hull", {-5.1f, 1.2f, 5}, {-5.1f, 1.2f, 5}},
    };
    for (const Case& c : cases) {
        // The result of find is used without a null check, so a name in the table must belong to
        // an object made above or in SetUp. Asking for the base Collider type lets one loop serve
        // all the shapes.
        const eng::Collider* collider = world.find(c.object)->getComponent<eng::Collider>();
        expectNear(collider->closestPoint(c.from), c.expected, 2e-3f);
    }
}

TEST_F(PhysicsQueryScene, QueriesSeeCollidersMovedEarlierInTheFrame) {
    eng::GameObject& wall = *world.find("Wall");
    // Runs a frame with the wall still at z = 5, so that the move below happens after it and no
    // further frame passes before the queries.
    frames(1);
    wall.transform().setPosition({0, 1, 8});
    eng::RaycastHit hit;
    // Triggers are ignored because Zone, at z = 2, would otherwise be the first hit.
    ASSERT_TRUE(physics.raycast({0, 1, 0}, {0, 0, 1}, hit, eng::mathf::kInfinity, eng::kAllLayers,
                                QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject, &wall);
    EXPECT_NEAR(hit.distance, 7.9f, 1e-3f);
    expectNear(wall.getComponent<eng::Collider>()->bounds().center, {0, 1, 8}, 1e-4f);
    eng::Collider* found[4] = {};
    // The wall's old place must be empty too. The sphere covers z 4.5 to 5.5 and y 0.5 to 1.5,
    // clear of Zone, the ground and the moved wall, so a count above 0 would mean the old pose is
    // still in use.
    EXPECT_EQ(physics.overlapSphere({0, 1, 5}, 0.5f, found), 0);
}

// Built on the plain scene, so only the ground and the crate are there. No frame is run, so the
// crate has not fallen and its top is still at y = 3.5.
TEST_F(PhysicsScene, RayHitCarriesNormalBodyTriangleAndBounds) {
    eng::GameObject& ground = world.createObject("Ground");
    ground.addComponent<eng::MeshCollider>()->setMesh({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}},
                                                      {0, 1, 2, 0, 2, 3});
    eng::GameObject& crate = box("Crate", {5, 3, 0}, {1, 1, 1}, true);
    eng::RaycastHit hit;
    ASSERT_TRUE(physics.raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, crate.getComponent<eng::Rigidbody>());
    expectNear(hit.normal, {0, 1, 0}, 1e-4f);
    expectNear(hit.point, {5, 3.5f, 0}, 1e-3f);
    // At z = -5 the ray passes beside the crate, which spans z -0.5 to 0.5. It lands where x is
    // larger than z, on the second triangle, hence index 1.
    ASSERT_TRUE(physics.raycast({5, 10, -5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject, &ground);
    EXPECT_EQ(hit.triangleIndex, 1);
    // The same hit object held the crate's body a moment ago, so this also shows that a new query
    // clears the old value.
    EXPECT_EQ(hit.rigidbody, nullptr);
    const eng::Bounds b = crate.getComponent<eng::BoxCollider>()->bounds();
    expectNear(b.center, {5, 3, 0}, 1e-4f);
    // Extents are half the size, so a crate of 1 m gives 0.5.
    expectNear(b.extents, {0.5f, 0.5f, 0.5f}, 1e-3f);
}

}  // namespace
