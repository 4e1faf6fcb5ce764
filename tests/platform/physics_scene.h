/*
 * Each test gets a fresh world with its own physics, fills it through the shape builders, then
 * advances it a number of frames before checking the result. SetUp makes the fixed physics step as
 * long as the frame given to tick, so counting frames also counts physics steps. Derived fixtures
 * that override SetUp call this one first.
 */
#pragma once
// Shared set-up for the physics tests: a world with physics, 60 Hz steps, and quick shape builders.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

class PhysicsScene : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        eng::registerPhysicsTypes();
        eng::Time::setFixedDeltaTime(static_cast<float>(kFrame));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }

    eng::GameObject& box(const std::string& name, eng::Vec3 position, eng::Vec3 size, bool body = false,
                         eng::Quat rotation = {}) {
        eng::GameObject& o = world.createObject(name);
        o.transform().setPositionAndRotation(position, rotation);
        o.addComponent<eng::BoxCollider>()->setSize(size);
        if (body) o.addComponent<eng::Rigidbody>();
        return o;
    }
    eng::GameObject& sphere(const std::string& name, eng::Vec3 position, float radius, bool body = false) {
        eng::GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<eng::SphereCollider>()->setRadius(radius);
        if (body) o.addComponent<eng::Rigidbody>();
        return o;
    }

protected:
    eng::World world;
    // Declared after world because it is built from it; members are destroyed in reverse, so
    // physics goes first.
    eng::PhysicsWorld physics{world};
};

// Rotations and points compared with a tolerance.
inline void expectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance) {
    // Axes are checked one by one, so a point may lie up to about 1.7 tolerances away; zero
    // demands an exact match.
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
