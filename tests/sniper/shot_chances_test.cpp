/*
 * Checks the two random decisions made for a shot: whether it gets a tracer and whether it is
 * checked for bullet time. The tracer tests seed the shared generator and compare it with a
 * private one of the same seed, so they fix how many numbers are drawn as well as the answers.
 */
#include "sniper/ballistics/shot_chances.h"

#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TracerCase {
    const char* name;
    bool bulletTimeCheck;
    bool enabled;
    float chance;
    bool expected;
};

void PrintTo(const TracerCase& c, std::ostream* os) { *os << c.name; }

class BallisticsTracer : public testing::TestWithParam<TracerCase> {};

const TracerCase kTracerCases[] = {
    {"chance 1", false, true, 1.0f, true},
    {"chance 0", false, true, 0.0f, false},
    {"switched off", false, false, 1.0f, false},
    {"never in a bullet-time check", true, true, 1.0f, false},
};

TEST_P(BallisticsTracer, CertainCasesDrawNothing) {
    const TracerCase& c = GetParam();
    eng::gameRandom().seed(5);
    EXPECT_EQ(game::rollTracer(c.bulletTimeCheck, c.enabled, c.chance), c.expected);
    eng::Random untouched(5);
    // Had rollTracer drawn a number, the shared generator would be one step ahead of the fresh one
    // here.
    EXPECT_EQ(eng::gameRandom().nextU32(), untouched.nextU32());
}

INSTANTIATE_TEST_SUITE_P(Cases, BallisticsTracer, testing::ValuesIn(kTracerCases));

TEST(BallisticsShotChances, AHalfChanceTracerFollowsTheSeed) {
    eng::gameRandom().seed(11);
    eng::Random replay(11);
    for (int i = 0; i < 50; ++i) {
        // One draw per call and a strict comparison: a second draw would put the two sequences out
        // of step.
        EXPECT_EQ(game::rollTracer(false, true, 0.5f), replay.value() > 0.5f);
    }
}

TEST(BallisticsShotChances, BulletTimeNeedsTheBulletTheSwitchAndASubscriber) {
    eng::gameRandom().seed(3);
    EXPECT_TRUE(game::rollBulletTimeCheck(true, true, true, 1.0f));
    EXPECT_FALSE(game::rollBulletTimeCheck(false, true, true, 1.0f));
    EXPECT_FALSE(game::rollBulletTimeCheck(true, false, true, 1.0f));
    EXPECT_FALSE(game::rollBulletTimeCheck(true, true, false, 1.0f));
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(game::rollBulletTimeCheck(true, true, true, 0.0f));
}

}  // namespace
