// Destructible props: what breaks them, that they break and count once, the objective test on every
// hit, and a prop without its broken copy.
#include <gtest/gtest.h>

#include <ostream>

#include "bullet_scene.h"
#include "platform/core/log.h"

namespace game {
namespace {

using test::BulletRange;

TEST(DestructibleBreak, TwoBulletsInOneStepBreakThePropOnceAndCountOnce) {
    BulletRange range;
    Metro_LevelController& controller = range.mission(1);
    DestructibleObject& prop = range.crate({0, 1, 5});
    const eng::Ref<eng::GameObject> intact = &prop.gameObject();
    // Side by side at the same distance and speed: both reach the crate in the same physics step.
    range.fire(BulletMovementType::Physics, {-0.25f, 1, 0});
    range.fire(BulletMovementType::Physics, {0.25f, 1, 0});
    range.frames(8);

    EXPECT_EQ(range.brokenCopies(), 1);
    EXPECT_EQ(controller.countDestroies, 1);
    EXPECT_TRUE(range.endPoint->activeSelf()) << "the count met the level's target";
    EXPECT_EQ(intact.get(), nullptr) << "the intact crate is gone right after breaking";
}

TEST(DestructibleBreak, HitOnABrokenPropStillTestsTheObjective) {
    BulletRange range;
    Metro_LevelController& controller = range.mission(1);
    DestructibleObject& prop = range.crate({0, 1, 5});
    prop.IsFractured = true;
    controller.countDestroies = 1;  // reached by another destruction that did not test it

    prop.DestroyObject();
    EXPECT_TRUE(range.endPoint->activeSelf());
    EXPECT_EQ(controller.countDestroies, 1);
    EXPECT_EQ(range.brokenCopies(), 0);
}

TEST(DestructibleBreak, PropWithoutBrokenCopyWarnsOnEveryHitAndNeverBreaks) {
    BulletRange range;
    Metro_LevelController& controller = range.mission(1);
    DestructibleObject& prop = range.crate({0, 1, 5}, false);
    eng::LogCapture log;
    prop.DestroyObject();
    prop.DestroyObject();
    range.frames(5);
    EXPECT_EQ(log.countContaining("There is no 'Fractured Object' linked in Crate"), 2);
    EXPECT_FALSE(prop.IsFractured);
    EXPECT_FALSE(prop.removed());
    EXPECT_EQ(controller.countDestroies, 0);
    EXPECT_FALSE(range.endPoint->activeSelf());
}

TEST(DestructibleBreak, BreaksQuietlyInASceneWithoutAMission) {
    BulletRange range;
    DestructibleObject& prop = range.crate({0, 1, 5});
    eng::LogCapture log;
    prop.DestroyObject();
    range.frames(2);
    EXPECT_EQ(range.brokenCopies(), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Warning) + log.count(eng::LogLevel::Error), 0);
}

struct BodyCase {
    const char* name;
    float speed;          // of the body running into the crate; 0: the crate itself is dropped
    bool breaks;
};
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class DestructibleBody : public testing::TestWithParam<BodyCase> {};

TEST_P(DestructibleBody, BreaksOnlyUnderABodyFasterThanFiveMetresASecond) {
    const BodyCase& c = GetParam();
    BulletRange range;
    range.box("Ground", {0, -0.5f, 20}, {10, 1, 10});
    if (c.speed > 0) {
        range.crate({0, 0.5f, 20});
        eng::GameObject& car = range.box("Car", {0, 0.6f, 17}, {1.5f, 1, 2});
        auto* body = car.addComponent<eng::Rigidbody>();
        body->setMass(1000);
        body->setUseGravity(false);
        body->setVelocity({0, 0, c.speed});
    } else {
        range.crate({0, 2.5f, 20});  // falls two metres: over 6 m/s when it lands, on ground with no body
    }
    range.frames(60);
    EXPECT_EQ(range.brokenCopies(), c.breaks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(FastBodyRule, DestructibleBody,
                         testing::Values(BodyCase{"CarAtSix", 6, true}, BodyCase{"CarAtFour", 4, false},
                                         BodyCase{"DroppedOnStaticGround", 0, false}),
                         [](const testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game
