// Scripted walkers on authored routes: where they are over time, once or looping, and their end calls.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/core/log.h"
#include "platform/nav/path_follower.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace {

using eng::Vec3;

struct EndCounter : eng::Component {
    int calls = 0;
    void arrived() { ++calls; }
};

// An L-shaped route, 10 m east then 10 m north, walked at 5 m/s; looping adds the 14.1 m diagonal home.
class PathFollowerTest : public testing::Test {
protected:
    eng::World world;
    eng::PathFollower* walker = nullptr;
    EndCounter* counter = nullptr;

    void SetUp() override {
        eng::registerType<EndCounter>("NavTestEndCounter").method<&EndCounter::arrived>("Arrived");
        counter = world.createObject("Mission").addComponent<EndCounter>();
        eng::GameObject& o = world.createObject("Walker");
        walker = o.addComponent<eng::PathFollower>();
        walker->waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
        walker->speed = 5;
        walker->onPathEnd = {{&counter->gameObject(), "Arrived"}};
    }
    void run(float seconds) {
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60)); ++frame) world.tick(1.0 / 60);
    }
    Vec3 position() const { return walker->transform().position(); }
};

struct RouteCase {
    std::string name;
    bool loop;
    float seconds;
    Vec3 position;
    Vec3 facing;
    int endCalls;
    bool moving;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class PathFollowerRoute : public PathFollowerTest, public testing::WithParamInterface<RouteCase> {};

TEST_P(PathFollowerRoute, PositionFacingAndEndCalls) {
    const RouteCase& c = GetParam();
    walker->loop = c.loop;
    run(c.seconds);
    EXPECT_NEAR(position().x, c.position.x, 0.01f);
    EXPECT_NEAR(position().z, c.position.z, 0.01f);
    const Vec3 forward = walker->transform().forward();
    EXPECT_NEAR(forward.x, c.facing.x, 1e-3f);
    EXPECT_NEAR(forward.z, c.facing.z, 1e-3f);
    EXPECT_EQ(counter->calls, c.endCalls);
    EXPECT_EQ(walker->isMoving(), c.moving);
}

const float kDiagonal = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Routes, PathFollowerRoute,
    testing::Values(RouteCase{"FirstLeg", false, 1, {5, 0, 0}, {1, 0, 0}, 0, true},
                    RouteCase{"SecondLeg", false, 3, {10, 0, 5}, {0, 0, 1}, 0, true},
                    // Ends once at the last waypoint, however long it is left.
                    RouteCase{"EndedOnce", false, 8, {10, 0, 10}, {0, 0, 1}, 1, false},
                    // 30 m walked: 10 m along the 14.1 m way home.
                    RouteCase{"LoopHome", true, 6, {10 - 10 * kDiagonal, 0, 10 - 10 * kDiagonal},
                              {-kDiagonal, 0, -kDiagonal}, 0, true},
                    // 40 m walked: one 34.1 m lap and 5.9 m into the next.
                    RouteCase{"LoopSecondLap", true, 8, {40 - 20 - 10 / kDiagonal, 0, 0}, {1, 0, 0}, 0, true}),
    [](const testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

TEST_F(PathFollowerTest, PauseHoldsStopEndsAndEnablingStartsAgain) {
    run(1);
    walker->pause();
    run(1);
    EXPECT_NEAR(position().x, 5, 0.01f);
    walker->resume();
    run(1);
    EXPECT_NEAR(position().x, 10, 0.01f);

    walker->stop();
    run(1);
    EXPECT_NEAR(position().x, 10, 0.01f);
    EXPECT_NEAR(position().z, 0, 0.01f);
    EXPECT_EQ(counter->calls, 0);  // a stopped walk has not ended its route

    // Re-enabled, it walks the route from its first waypoint: back west to the start first.
    walker->setEnabled(false);
    walker->setEnabled(true);
    run(1);
    EXPECT_NEAR(position().x, 5, 0.01f);
    EXPECT_NEAR(walker->transform().forward().x, -1, 1e-3f);
}

TEST_F(PathFollowerTest, AnEndCallNoComponentAnswersIsSkippedWithOneWarning) {
    eng::LogCapture log;
    walker->onPathEnd = {{&counter->gameObject(), "NoSuchMethod"}, {&counter->gameObject(), "Arrived"}};
    run(5);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(log.countContaining("NoSuchMethod"), 1);
}

}  // namespace
