// Rays against very large, very thin and very long shapes (a kilometre of street slab, a planet-sized ball,
// a long thin pipe): every ray query must find them at the exact distance, at grazing and steep angles and
// from just above the surface, on static colliders and on bodies alike.
#include <cmath>
#include <string>

#include "physics_scene.h"

namespace {

using eng::Vec3;

enum class Shape { Box, Sphere, Capsule };

struct PrimitiveRayCase {
    const char* label;
    Shape shape;
    Vec3 center;
    Vec3 size;  // box size; sphere: x is the radius; capsule along x: radius, height
    float yaw = 0;  // degrees about the up axis
    Vec3 origin, direction;
    float expected = -1;  // distance along the unit direction, negative for a miss
    bool body = false;
};
void PrintTo(const PrimitiveRayCase& c, std::ostream* os) { *os << c.label; }

// The street slab the camera once dipped under.
constexpr Vec3 kSlabCenter{0, -0.25f, -102}, kSlabSize{1048, 0.5f, 12};

const PrimitiveRayCase kCases[] = {
    {"the street slab under the camera's wall test", Shape::Box, kSlabCenter, kSlabSize, 0, {-404.416f, 1.697f, -96.447f},
     Vec3{-404.314f, -0.049f, -97.060f} - Vec3{-404.416f, 1.697f, -96.447f}, 1.80128f},
    {"grazing the slab", Shape::Box, kSlabCenter, kSlabSize, 0, {0, 0.01f, -100}, {1, -0.001f, 0}, 10.0f},
    {"straight down from a hair above", Shape::Box, kSlabCenter, kSlabSize, 0, {300, 0.001f, -105}, {0, -1, 0}, 0.001f},
    {"slanted from a hair above", Shape::Box, kSlabCenter, kSlabSize, 0, {-500, 0.001f, -97}, {0.3f, -1, 0.2f}, 0.0010630f},
    {"the slab on a body", Shape::Box, kSlabCenter, kSlabSize, 0, {-404.416f, 1.697f, -96.447f},
     Vec3{-404.314f, -0.049f, -97.060f} - Vec3{-404.416f, 1.697f, -96.447f}, 1.80128f, true},
    {"the slab turned along z", Shape::Box, kSlabCenter, kSlabSize, 90, {5, 2, 300}, {0.1f, -1, -0.2f}, 2.0494f},
    {"just past the slab's end", Shape::Box, kSlabCenter, kSlabSize, 0, {524.01f, 1, -100}, {0, -1, 0}},
    {"level just above the slab", Shape::Box, kSlabCenter, kSlabSize, 0, {-400, 0.001f, -100}, {1, 0, 0}},
    {"a thin sheet two kilometres wide", Shape::Box, {0, 0, 0}, {2000, 0.02f, 2000}, 0, {900, 5, -900}, {-1, -0.01f, 1}, 705.710f},
    {"up through the underside of the sheet", Shape::Box, {0, 0, 0}, {2000, 0.02f, 2000}, 0, {-700, -0.5f, 650}, {0, 1, 0.01f}, 0.49002f},
    {"a ball of radius 500", Shape::Sphere, {0, -500, 0}, {500, 0, 0}, 0, {100, 5, 0}, {0, -1, 0}, 15.10205f},
    {"grazing the ball's top", Shape::Sphere, {0, -500, 0}, {500, 0, 0}, 0, {-50, -1, 0}, {1, 0, 0}, 18.39304f},
    {"the ball on a body", Shape::Sphere, {0, -500, 0}, {500, 0, 0}, 0, {100, 5, 0}, {0, -1, 0}, 15.10205f, true},
    {"down onto a long thin pipe", Shape::Capsule, {0, 0, 0}, {0.05f, 400, 0}, 0, {150, 1, 0}, {0, -1, 0}, 0.95f},
    {"along the pipe, sinking onto it", Shape::Capsule, {0, 0, 0}, {0.05f, 400, 0}, 0, {-150, 0.3f, 0}, {1, -0.002f, 0}, 125.00025f},
    {"into the pipe's end cap", Shape::Capsule, {0, 0, 0}, {0.05f, 400, 0}, 0, {210, 0, 0}, {-1, 0, 0}, 10.0f},
    {"beside the pipe", Shape::Capsule, {0, 0, 0}, {0.05f, 400, 0}, 0, {0, 1, 0.06f}, {0, -1, 0}},
};

class PhysicsPrimitiveRay : public PhysicsScene, public ::testing::WithParamInterface<PrimitiveRayCase> {
protected:
    eng::Collider* build(const PrimitiveRayCase& c) {
        eng::GameObject& o = world.createObject("Shape");
        o.transform().setPositionAndRotation(c.center, eng::euler(0.0f, c.yaw, 0.0f));
        eng::Collider* collider = nullptr;
        if (c.shape == Shape::Box) {
            auto* box = o.addComponent<eng::BoxCollider>();
            box->setSize(c.size);
            collider = box;
        } else if (c.shape == Shape::Sphere) {
            auto* ball = o.addComponent<eng::SphereCollider>();
            ball->setRadius(c.size.x);
            collider = ball;
        } else {
            auto* pipe = o.addComponent<eng::CapsuleCollider>();
            pipe->setRadius(c.size.x);
            pipe->setHeight(c.size.y);
            pipe->setDirection(0);
            collider = pipe;
        }
        if (c.body) o.addComponent<eng::Rigidbody>()->setIsKinematic(true);
        return collider;
    }
};

TEST_P(PhysicsPrimitiveRay, RaycastRaycastAllAndLinecastAgree) {
    const PrimitiveRayCase& c = GetParam();
    const eng::Collider* target = build(c);
    const Vec3 dir = eng::normalize(c.direction);
    const float reach = c.expected < 0 ? 2000 : c.expected + 0.5f;
    const float tolerance = 1e-3f + 1e-5f * c.expected;

    eng::RaycastHit ray, line, all[4];
    const bool rayHit = physics.raycast(c.origin, dir, ray, reach);
    const bool lineHit = physics.linecast(c.origin, c.origin + dir * reach, line);
    const int allHits = physics.raycastAll(c.origin, dir, all, reach);
    if (c.expected < 0) {
        EXPECT_FALSE(rayHit);
        EXPECT_FALSE(lineHit);
        EXPECT_EQ(allHits, 0);
        return;
    }
    ASSERT_TRUE(rayHit);
    ASSERT_TRUE(lineHit);
    ASSERT_EQ(allHits, 1);
    for (const eng::RaycastHit* hit : {&ray, &line, &all[0]}) {
        EXPECT_EQ(hit->collider, target);
        EXPECT_NEAR(hit->distance, c.expected, tolerance);
        expectNear(hit->point, c.origin + dir * hit->distance, tolerance);
        EXPECT_LT(eng::dot(hit->normal, dir), 0);  // an entry, facing the ray
        EXPECT_NEAR(eng::length(hit->normal), 1, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsPrimitiveRay, ::testing::ValuesIn(kCases));

// Several big shapes along one ray come back nearest first, each at its own entry.
TEST_F(PhysicsScene, PrimitiveRaysThroughStackedSlabsComeBackInOrder) {
    box("Top", {0, 10, 0}, {1000, 0.2f, 1000});
    box("Middle", {0, 5, 0}, {1000, 0.2f, 1000});
    sphere("Ball", {0, -1000, 0}, 1000);
    eng::RaycastHit hits[4];
    ASSERT_EQ(physics.raycastAll({300, 20, 300}, {0.01f, -1, 0}, hits, 200), 3);
    const char* names[] = {"Top", "Middle", "Ball"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hits[i].gameObject->name(), names[i]);
    EXPECT_NEAR(hits[0].point.y, 10.1f, 1e-3f);
    EXPECT_NEAR(hits[1].point.y, 5.1f, 1e-3f);
}

// A body of a big box and a hull: the box answers once, from our own test, and the hull still through Bullet.
TEST_F(PhysicsScene, BodyOfBoxAndHullAnswersEachPartOnce) {
    eng::GameObject& truck = box("Truck", {0, 0, 0}, {600, 0.4f, 8}, true);
    truck.getComponent<eng::Rigidbody>()->setIsKinematic(true);
    eng::GameObject& cab = world.createObject("Cab", &truck.transform());
    cab.transform().setLocalPosition({0, 3, 0});
    auto* hull = cab.addComponent<eng::MeshCollider>();
    hull->setMesh({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}},
                  {0, 1, 2});
    hull->setConvex(true);
    eng::RaycastHit hits[4];
    ASSERT_EQ(physics.raycastAll({0.2f, 10, 0.1f}, {0, -1, 0}, hits, 20), 2);
    EXPECT_EQ(hits[0].collider, hull);
    EXPECT_NEAR(hits[0].distance, 6, 0.05f);  // hulls carry Bullet's collision margin
    EXPECT_EQ(hits[1].collider, truck.getComponent<eng::Collider>());
    EXPECT_NEAR(hits[1].distance, 9.8f, 1e-4f);
}

// Sweeps go through Bullet's convex cast rather than the ray tests; they must find the slab too.
TEST_F(PhysicsScene, SweepsMeetTheStreetSlab) {
    box("Slab", kSlabCenter, kSlabSize);
    const Vec3 origin{-404.416f, 1.697f, -96.447f};
    const Vec3 steep = Vec3{-404.314f, -0.049f, -97.060f} - origin;
    struct Sweep {
        Vec3 direction;
        float radius;
    };
    for (const Sweep& s : {Sweep{steep, 0.2f}, Sweep{steep, 0.01f}, Sweep{{1, -0.05f, 0}, 0.1f}}) {
        const Vec3 dir = eng::normalize(s.direction);
        eng::RaycastHit hit;
        ASSERT_TRUE(physics.sphereCast(origin, s.radius, dir, hit, 100)) << s.radius;
        EXPECT_EQ(hit.gameObject->name(), "Slab");
        // The sphere stops touching the top face: its centre one radius above it.
        EXPECT_NEAR(origin.y + dir.y * hit.distance, s.radius, 0.01f) << s.radius;
    }
}

}  // namespace
