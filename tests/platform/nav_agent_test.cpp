// Agents walking the town: paths around the wall, avoiding each other and obstacles, staying on the mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "nav_test_scene.h"
#include "platform/core/log.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/world.h"

namespace {

using eng::NavMeshAgent;
using eng::Vec3;

float horizontalDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool insideWall(const Vec3& p) { return std::fabs(p.x) < 1 && std::fabs(p.z) < 6; }

class NavAgentTest : public testing::Test {
protected:
    eng::World world;
    eng::NavSystem nav{world, navtest::town()};

    NavMeshAgent& spawn(const Vec3& at) {
        eng::GameObject& o = world.createObject("Walker");
        o.transform().setPosition(at);
        return *o.addComponent<NavMeshAgent>();
    }
    // Ticks up to `seconds` at 60 fps, calling `each` after every frame; stops early when it returns true.
    void run(float seconds, const std::function<bool()>& each = [] { return false; }) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            world.tick(1.0 / 60);
            if (each()) return;
        }
    }
};

TEST_F(NavAgentTest, ReachesItsDestinationWithinTheStoppingDistance) {
    NavMeshAgent& agent = spawn({-10, 0, 0});
    agent.stoppingDistance = 0.5f;
    const Vec3 goal{10, 0, 0};
    ASSERT_TRUE(agent.setDestination(goal));
    bool crossedWall = false;
    run(20, [&] {
        crossedWall |= insideWall(agent.transform().position());
        return false;
    });
    EXPECT_FALSE(crossedWall);
    EXPECT_LE(horizontalDistance(agent.transform().position(), goal), 0.5f + 0.05f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LE(agent.remainingDistance(), 0.55f);
    EXPECT_LT(std::hypot(agent.velocity().x, agent.velocity().z), 0.05f);  // it has come to rest
    // It went round the wall, so it turned from its first heading to face along its walk at the end.
    EXPECT_GT(eng::angle(agent.transform().rotation(), eng::Quat::identity()), 1.0f);
}

TEST_F(NavAgentTest, AreaMaskKeepsAnAgentToItsAreas) {
    // The island is plain ground, reached only over the pavement bridge.
    NavMeshAgent& groundOnly = spawn({10, 0, 0});
    groundOnly.areaMask = static_cast<int>(eng::navAreaMask(eng::kNavAreaWalkable));
    NavMeshAgent& anyArea = spawn({10, 0, 3});
    ASSERT_TRUE(groundOnly.setDestination({35, 0, 0}));
    ASSERT_TRUE(anyArea.setDestination({35, 0, 3}));
    run(20);
    EXPECT_GT(groundOnly.transform().position().x, 15.0f);  // it walked as far as its ground goes
    EXPECT_LT(groundOnly.transform().position().x, 20.5f);
    EXPECT_LT(horizontalDistance(anyArea.transform().position(), {35, 0, 3}), 0.1f);

    // Limited to pavements, an agent finds no mesh on plain ground to stand on.
    eng::LogCapture log;
    eng::GameObject& o = world.createObject("Pedestrian");
    o.setActive(false);
    o.transform().setPosition({-10, 0, 10});
    NavMeshAgent& pedestrian = *o.addComponent<NavMeshAgent>();
    pedestrian.areaMask = static_cast<int>(eng::navAreaMask(navtest::kPavement));
    o.setActive(true);
    EXPECT_FALSE(pedestrian.isOnNavMesh());
    EXPECT_TRUE(log.contains("no navigation mesh within"));
}

TEST_F(NavAgentTest, PathIsPlannedWithinAFrameAndRemainingDistanceFollowsIt) {
    NavMeshAgent& agent = spawn({-10, 0, 0});
    ASSERT_TRUE(agent.setDestination({10, 0, 0}));
    run(2.0f / 60);
    ASSERT_FALSE(agent.pathPending());
    ASSERT_TRUE(agent.hasPath());
    // Around the wall end at z 6.5 and back: longer than the 20 m straight line.
    const float start = agent.remainingDistance();
    EXPECT_GT(start, 22.0f);
    EXPECT_LT(start, 28.0f);
    run(1);
    // One second from rest: full speed, less what the speed-up costs (speed^2 / 2 acceleration).
    const float walked = agent.speed - agent.speed * agent.speed / (2 * agent.acceleration);
    EXPECT_NEAR(agent.remainingDistance(), start - walked, 0.2f);
}

TEST_F(NavAgentTest, AutoBrakingDecidesTheSpeedIntoTheStop) {
    NavMeshAgent& braking = spawn({-10, 0, -15});
    NavMeshAgent& running = spawn({-10, 0, 15});
    running.autoBraking = false;
    for (NavMeshAgent* a : {&braking, &running}) a->stoppingDistance = 0.5f;
    ASSERT_TRUE(braking.setDestination({10, 0, -15}));
    ASSERT_TRUE(running.setDestination({10, 0, 15}));
    // Speed of each as it first comes within 0.6 m of its end (just before its stopping point).
    float brakingSpeed = -1, runningSpeed = -1;
    auto speedNearEnd = [](NavMeshAgent& a, float goalZ, float& speed) {
        if (speed < 0 && horizontalDistance(a.transform().position(), {10, 0, goalZ}) < 0.6f)
            speed = std::hypot(a.velocity().x, a.velocity().z);
    };
    run(12, [&] {
        speedNearEnd(braking, -15, brakingSpeed);
        speedNearEnd(running, 15, runningSpeed);
        return false;
    });
    EXPECT_GT(brakingSpeed, 0);
    EXPECT_LT(brakingSpeed, 0.8f * braking.speed);
    EXPECT_GT(runningSpeed, 0.95f * running.speed);
    EXPECT_LE(horizontalDistance(braking.transform().position(), {10, 0, -15}), 0.55f);
    // Without brakes it runs on past the stopping point, by no more than its speed lets it.
    const float runOn = running.speed * running.speed / (2 * running.acceleration);
    EXPECT_GT(running.transform().position().x, 10 - 0.5f);
    EXPECT_LT(running.transform().position().x, 10 - 0.5f + runOn + 0.1f);
    EXPECT_LT(std::hypot(running.velocity().x, running.velocity().z), 0.05f);
}

struct Crossing {
    float minGap = 1e9f;
    bool arrived = false;
};

TEST_F(NavAgentTest, TwoAgentsWalkingHeadOnPassEachOther) {
    NavMeshAgent& a = spawn({-8, 0, -12});
    NavMeshAgent& b = spawn({8, 0, -12});
    ASSERT_TRUE(a.setDestination({8, 0, -12}));
    ASSERT_TRUE(b.setDestination({-8, 0, -12}));
    Crossing c;
    run(15, [&] {
        c.minGap = std::min(c.minGap, horizontalDistance(a.transform().position(), b.transform().position()));
        c.arrived = horizontalDistance(a.transform().position(), {8, 0, -12}) < 0.3f &&
                    horizontalDistance(b.transform().position(), {-8, 0, -12}) < 0.3f;
        return c.arrived;
    });
    EXPECT_TRUE(c.arrived);
    EXPECT_GT(c.minGap, a.radius + b.radius - 0.1f);
}

struct ObstacleCase {
    std::string name;
    eng::NavObstacleShape shape;
    Vec3 size;  // box size, or (diameter, height, diameter) of a cylinder
    float yaw;
};

void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

class NavObstacleTable : public NavAgentTest, public testing::WithParamInterface<ObstacleCase> {};

// An obstacle stands on the agent's straight line; the agent goes round it, never within its radius of it.
TEST_P(NavObstacleTable, AgentSteersAround) {
    const ObstacleCase& c = GetParam();
    eng::GameObject& post = world.createObject("Post");
    post.transform().setPosition({0, 0, -12});
    post.transform().setRotation(eng::euler(0, c.yaw, 0));
    auto* obstacle = post.addComponent<eng::NavMeshObstacle>();
    obstacle->shape = c.shape;
    obstacle->radius = c.size.x / 2;
    obstacle->height = c.size.y;
    obstacle->size = c.size;
    obstacle->center = {0, c.size.y / 2, 0};
    NavMeshAgent& agent = spawn({-8, 0, -12});
    ASSERT_TRUE(agent.setDestination({8, 0, -12}));
    // How far into the obstacle grown by the agent radius (less a little slack) the agent got.
    const float reach = agent.radius - 0.15f;
    float deepest = 0;
    run(15, [&] {
        const Vec3 local = post.transform().inverseTransformPoint(agent.transform().position());
        float depth = 0;
        if (c.shape == eng::NavObstacleShape::Cylinder) {
            depth = c.size.x / 2 + reach - std::hypot(local.x, local.z);
        } else {
            depth = std::min(c.size.x / 2 + reach - std::fabs(local.x), c.size.z / 2 + reach - std::fabs(local.z));
        }
        deepest = std::max(deepest, depth);
        return horizontalDistance(agent.transform().position(), {8, 0, -12}) < 0.3f;
    });
    EXPECT_LT(horizontalDistance(agent.transform().position(), {8, 0, -12}), 0.3f);
    EXPECT_EQ(deepest, 0) << "the agent came " << deepest << " m too close";
}

INSTANTIATE_TEST_SUITE_P(Shapes, NavObstacleTable,
                         testing::Values(ObstacleCase{"Cylinder", eng::NavObstacleShape::Cylinder, {2, 2, 2}, 0},
                                         ObstacleCase{"BoxAcrossThePath", eng::NavObstacleShape::Box, {1.5f, 2, 4}, 0},
                                         ObstacleCase{"TurnedBox", eng::NavObstacleShape::Box, {4, 2, 1.5f}, 60}),
                         [](const testing::TestParamInfo<ObstacleCase>& info) { return info.param.name; });

TEST_F(NavAgentTest, OffTheMeshAgentsAndDestinationsFailQuietlyIdle) {
    eng::LogCapture log;
    NavMeshAgent& lost = spawn({0, 0, 100});
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_EQ(log.countContaining("no navigation mesh within"), 1);
    EXPECT_FALSE(lost.setDestination({-10, 0, 0}));

    // Enabled a little above the ground, an agent snaps onto it.
    NavMeshAgent& agent = spawn({-10, 0.8f, -10});
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0, 0.15f);
    EXPECT_FALSE(agent.setDestination({0, 0, 0}));  // inside the wall
    EXPECT_FALSE(agent.hasPath());
    const Vec3 before = agent.transform().position();
    run(0.5f);
    EXPECT_LT(horizontalDistance(agent.transform().position(), before), 1e-4f);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(NavAgentTest, MoveSlidesAlongTheMeshAndCarriesTheBody) {
    NavMeshAgent& agent = spawn({-18, 0, -10});
    agent.move({-5, 0, 0});  // into the west edge, an agent radius and a voxel or two in from x -20
    const float edge = agent.transform().position().x;
    EXPECT_GT(edge, -19.6f);
    EXPECT_LT(edge, -19.0f);
    agent.move({1, 0, 1});
    EXPECT_NEAR(agent.transform().position().x, edge + 1, 0.01f);
    EXPECT_NEAR(agent.transform().position().z, -9, 0.01f);

    // With position updates off the agent moves alone and the owner places the body.
    agent.updatePosition = false;
    const Vec3 body = agent.transform().position();
    agent.move({2, 0, 0});
    EXPECT_EQ(agent.transform().position(), body);
    EXPECT_NEAR(agent.nextPosition().x, body.x + 2, 0.01f);
}

TEST_F(NavAgentTest, StopHoldsThePathAndWarpDropsIt) {
    NavMeshAgent& agent = spawn({-10, 0, -15});
    ASSERT_TRUE(agent.setDestination({10, 0, -15}));
    run(1);
    agent.setStopped(true);
    run(2);
    const Vec3 held = agent.transform().position();
    run(0.5f);
    EXPECT_LT(horizontalDistance(agent.transform().position(), held), 0.01f);
    EXPECT_TRUE(agent.hasPath());
    agent.setStopped(false);
    run(10, [&] { return horizontalDistance(agent.transform().position(), {10, 0, -15}) < 0.1f; });
    EXPECT_LT(horizontalDistance(agent.transform().position(), {10, 0, -15}), 0.1f);

    ASSERT_TRUE(agent.warp({10, 0, 10}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(horizontalDistance(agent.transform().position(), {10, 0, 10}), 1e-3f);
    run(0.5f);
    EXPECT_LT(horizontalDistance(agent.transform().position(), {10, 0, 10}), 1e-3f);
}

}  // namespace
