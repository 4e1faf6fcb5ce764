/*
 * Checks scalar math helpers against fixed values: angle wrapping, interpolation, rounding, float
 * comparison and damped motion. The angle cases sit in one table, compared with a small tolerance,
 * while the edge cases mostly ask for exact results. The damping tests are small simulations: each
 * frame's result is fed back in as the next start, and the velocity variable carries state between
 * calls because the helper updates it in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/mathf.h"

namespace mathf = eng::mathf;

namespace {

// The helper runs while the table is being built, so a row holds a finished number and the label
// is what identifies the call in a failure.
struct AngleCase {
    const char* what;
    float actual;
    float expected;
};

}  // namespace

TEST(MathScalar, AngleWrappingTable) {
    // The expected values fix the half-open range (-180, 180] for differences: 0 to 181 is -179,
    // yet both 180 and -180 give +180. Blended angles are not wrapped back: lerpAngle(350, 10,
    // 0.5) adds half of the 20 degree difference to 350 and gives 360, not 0. The tiny negative
    // repeat case is turned into a 1 or 0 flag because the 1e-4 tolerance below could not tell 360
    // from a value just under it.
    const AngleCase cases[] = {
        {"deltaAngle(10, 30)", mathf::deltaAngle(10, 30), 20},
        {"deltaAngle(350, 10)", mathf::deltaAngle(350, 10), 20},
        {"deltaAngle(10, 350)", mathf::deltaAngle(10, 350), -20},
        {"deltaAngle(0, 181)", mathf::deltaAngle(0, 181), -179},
        {"deltaAngle(0, 180) keeps +180", mathf::deltaAngle(0, 180), 180},
        {"deltaAngle(0, -180) is +180", mathf::deltaAngle(0, -180), 180},
        {"deltaAngle(720, 0)", mathf::deltaAngle(720, 0), 0},
        {"deltaAngle(-10, 10)", mathf::deltaAngle(-10, 10), 20},
        {"repeat(370, 360)", mathf::repeat(370, 360), 10},
        {"repeat(-10, 360)", mathf::repeat(-10, 360), 350},
        {"repeat(720, 360)", mathf::repeat(720, 360), 0},
        {"repeat(-1e-7, 360) stays below 360", mathf::repeat(-1e-7f, 360) < 360.0f ? 1.0f : 0.0f, 1},
        {"repeat with zero length", mathf::repeat(5, 0), 0},
        {"pingPong(0.5, 1)", mathf::pingPong(0.5f, 1), 0.5f},
        {"pingPong(1.5, 1)", mathf::pingPong(1.5f, 1), 0.5f},
        {"pingPong(2.25, 1)", mathf::pingPong(2.25f, 1), 0.25f},
        {"pingPong(-0.25, 1)", mathf::pingPong(-0.25f, 1), 0.25f},
        {"lerpAngle(350, 10, 0.5) crosses 360", mathf::lerpAngle(350, 10, 0.5f), 360},
        {"lerpAngle(10, 350, 0.5) crosses 0", mathf::lerpAngle(10, 350, 0.5f), 0},
        {"lerpAngle(0, 270, 0.5) goes backwards", mathf::lerpAngle(0, 270, 0.5f), -45},
        {"lerpAngle clamps t", mathf::lerpAngle(0, 90, 2), 90},
        {"approachAngle is the short way", mathf::approachAngle(20, 340, 0.25f), 10},
        {"moveTowardsAngle(350, 10, 5)", mathf::moveTowardsAngle(350, 10, 5), 355},
        {"moveTowardsAngle lands on target", mathf::moveTowardsAngle(350, 10, 30), 10},
    };
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.what;
    }
}

TEST(MathScalar, InterpolationEdges) {
    // Equal ends leave a zero-width range, so the result must be 0 instead of a division by zero.
    EXPECT_EQ(mathf::inverseLerp(2, 2, 5), 0.0f);
    EXPECT_EQ(mathf::inverseLerp(0, 10, 15), 1.0f);
    // A falling range works too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(mathf::inverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_EQ(mathf::lerp(0, 10, -1), 0.0f);
    EXPECT_EQ(mathf::lerpUnclamped(0, 10, 1.5f), 15.0f);
    // A factor above 1 is limited to a full step. Unlimited, 4 + 4 * 3 would give 16 and run far
    // past 8.
    EXPECT_EQ(mathf::approach(4, 8, 3), 8.0f);
    EXPECT_EQ(mathf::smoothStep(0, 10, 0.5f), 5.0f);
    // The curve is 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, so the result is
    // 1.5625.
    EXPECT_FLOAT_EQ(mathf::smoothStep(0, 10, 0.25f), 10 * (3 * 0.0625f - 2 * 0.015625f));
    EXPECT_EQ(mathf::smoothStep(2, 4, 7), 4.0f);
    // Exact equality is deliberate: a step longer than the remaining gap must return the target
    // itself, not a sum that may differ in the last bit.
    EXPECT_EQ(mathf::moveTowards(0.1f, 0.3f, 1), 0.3f);
    EXPECT_FLOAT_EQ(mathf::moveTowards(5, 0, 2), 3.0f);
}

TEST(MathScalar, SignAndRoundingLikeTheGameExpects) {
    // Zero counts as positive, so code that multiplies by the sign does not lose its value at 0.
    EXPECT_EQ(mathf::sign(0.0f), 1.0f);
    EXPECT_EQ(mathf::sign(-0.5f), -1.0f);
    EXPECT_EQ(mathf::roundToInt(2.5f), 2);  // halves go to the even neighbour
    EXPECT_EQ(mathf::roundToInt(3.5f), 4);
    EXPECT_EQ(mathf::roundToInt(-2.5f), -2);
    EXPECT_EQ(mathf::floorToInt(-0.5f), -1);
    EXPECT_EQ(mathf::ceilToInt(-0.5f), 0);
    // Converting NaN or an out-of-range float to int is undefined in C++, so the helpers must
    // settle these inputs first: NaN becomes 0 and huge values stop at the int limits.
    EXPECT_EQ(mathf::roundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(mathf::floorToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(mathf::ceilToInt(-mathf::kInfinity), std::numeric_limits<int>::min());
    // The tolerance grows with the size of the numbers: a gap of 0.5 passes at a million, while
    // 0.001 is too much near 1.
    EXPECT_TRUE(mathf::approximately(1000000.0f, 1000000.5f));
    EXPECT_FALSE(mathf::approximately(1.0f, 1.001f));
    EXPECT_FALSE(mathf::isFinite(mathf::kInfinity));
}

// Runs 300 frames of 1/60 s, which is 5 seconds against a smooth time of 0.3, for each start
// velocity. The value must rise or hold on each frame and stay at or below the target.
TEST(MathScalar, SmoothDampConvergesWithoutOvershoot) {
    const float dt = 1.0f / 60.0f;
    // The last case starts fast toward the target, which would carry it past without the guard.
    const float startVelocities[] = {0.0f, 5.0f, 400.0f};
    for (const float startVelocity : startVelocities) {
        SCOPED_TRACE(startVelocity);
        float value = 0.0f;
        float velocity = startVelocity;
        for (int frame = 0; frame < 300; ++frame) {
            // The velocity goes in by reference and comes back changed, so it has to be declared
            // outside the frame loop. Resetting it each frame would test a different motion.
            const float next = mathf::smoothDamp(value, 10.0f, velocity, 0.3f, dt);
            ASSERT_LE(next, 10.0f);
            ASSERT_GE(next, value);
            value = next;
        }
        EXPECT_NEAR(value, 10.0f, 1e-3f);
    }
}

// Landing on the target must also clear the velocity. If the 1000 were kept, the next call would
// start with a speed that no longer matches the resting value.
TEST(MathScalar, SmoothDampStopsOnTargetWhenItWouldPassIt) {
    float velocity = 1000.0f;
    EXPECT_EQ(mathf::smoothDamp(0, 1, velocity, 0.5f, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathScalar, SmoothDampFloorsSmoothTimeAndIgnoresZeroDt) {
    float floorVelocity = 0.0f;
    // A smooth time of exactly 1e-4 gives the reference result. Zero, negative and smaller values
    // must match it bit for bit, which holds if they are raised to that floor before any
    // arithmetic.
    const float atFloor = mathf::smoothDamp(0, 10, floorVelocity, 1e-4f, 0.001f);
    for (const float smoothTime : {0.0f, -3.0f, 1e-7f}) {
        SCOPED_TRACE(smoothTime);
        float velocity = 0.0f;
        EXPECT_EQ(mathf::smoothDamp(0, 10, velocity, smoothTime, 0.001f), atFloor);
        EXPECT_EQ(velocity, floorVelocity);
        EXPECT_TRUE(std::isfinite(velocity));
    }
    float velocity = 2.0f;
    // A zero time step returns the current value and leaves the velocity at 2, so a paused frame
    // does not disturb the motion.
    EXPECT_EQ(mathf::smoothDamp(3, 10, velocity, 0.2f, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 2.0f);
}

TEST(MathScalar, SmoothDampLimitsSpeed) {
    float value = 0.0f;
    float velocity = 0.0f;
    // The last argument caps the speed. Sixty frames of 1/60 s at 5 per second allow at most 5
    // units, and the lower bound of 4 below shows that the cap does not stall the motion.
    for (int frame = 0; frame < 60; ++frame) value = mathf::smoothDamp(value, 100.0f, velocity, 0.1f, 1.0f / 60.0f, 5.0f);
    EXPECT_LE(value, 5.0f + 1e-3f);  // one second at no more than 5 per second
    EXPECT_GT(value, 4.0f);
}

// From 350 to 10 the short way is +20, so the angle climbs to 370 and is not wrapped to 10. That
// is why each step can be checked as not falling.
TEST(MathScalar, SmoothDampAngleTakesTheShortWay) {
    float velocity = 0.0f;
    float angle = 350.0f;
    for (int frame = 0; frame < 240; ++frame) {
        const float next = mathf::smoothDampAngle(angle, 10.0f, velocity, 0.2f, 1.0f / 60.0f);
        ASSERT_GE(next, angle);
        angle = next;
    }
    EXPECT_NEAR(angle, 370.0f, 1e-2f);
}
