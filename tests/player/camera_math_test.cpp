// The camera rig's arithmetic: look scaling by input kind, the per-frame follow share and slow-motion
// recovery.
#include <gtest/gtest.h>

#include <cmath>

#include "player/camera_math.h"

namespace {

TEST(CameraMath, LookDeltasScaleByAReferenceFrameAndTouchByScreenHeight) {
    struct Case {
        const char* name;
        bool touch;
        int screenHeight;
        float expected;
    };
    const Case cases[] = {
        {"mouse ignores the screen", false, 540, 1.0f / 60},
        {"touch on a 1080-pixel screen", true, 1080, 0.1f / 60},
        {"touch on a half-height screen counts double", true, 540, 0.2f / 60},
        {"touch on a 2160-pixel screen counts half", true, 2160, 0.05f / 60},
        {"touch with no screen size yet", true, 0, 0.1f / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(game::lookDeltaScale(c.touch, c.screenHeight), c.expected);
    }
}

TEST(CameraMath, FollowShareMatchesTheStepRuleAndSplitsAcrossFrames) {
    constexpr float kStep = 0.02f, kRate = 25;
    // One frame as long as a physics step closes exactly the rule's share.
    EXPECT_FLOAT_EQ(game::followBlend(kRate, kStep, kStep), kRate * kStep);
    // Two short frames leave the same gap as one long one, so the frame rate does not change the lag.
    const float half = game::followBlend(kRate, kStep, kStep / 2);
    EXPECT_NEAR((1 - half) * (1 - half), 1 - kRate * kStep, 1e-6f);
    // A frame spanning three steps closes what three steps of the rule would.
    EXPECT_NEAR(game::followBlend(kRate, kStep, 3 * kStep), 1 - 0.5f * 0.5f * 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(game::followBlend(kRate, kStep, 0), 0);          // paused: the pivot stands
    EXPECT_FLOAT_EQ(game::followBlend(60, kStep, 1.0f / 60), 1);    // a rate past one step's gap snaps
}

TEST(CameraMath, SlowMotionRecoversOnlyWhileSlowedDown) {
    struct Case {
        const char* name;
        float scale, realDt, length, expected;
    };
    const Case cases[] = {
        {"a quarter per real second over 4 s", 0.1f, 1, 4, 0.35f},
        {"clamped at normal speed", 0.9f, 1, 4, 1},
        {"paused stays paused", 0, 1, 4, 0},
        {"normal speed stays", 1, 1, 4, 1},
        {"fast motion is left alone", 2, 1, 4, 2},
        {"zero length recovers at once", 0.3f, 1.0f / 60, 0, 1},
        {"negative length recovers at once", 0.3f, 1.0f / 60, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(game::recoveredTimeScale(c.scale, c.realDt, c.length), c.expected);
    }
}

}  // namespace
