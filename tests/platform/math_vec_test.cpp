/*
 * Tests the 2D and 3D vector helpers: axis directions, normalising, angles, stepping, turning,
 * damping and projection. Exact equality is used where a result must be the given vector or a
 * clean zero, and a tolerance where square roots or trigonometry take part. Zero-length and
 * opposite vectors get cases of their own, since they have no direction or no single turning
 * plane. The stepping and damping tests feed each result into the next call.
 */
#include <gtest/gtest.h>

#include "math_expect.h"
#include "platform/math/vec.h"

using eng::Vec2;
using eng::Vec3;
using math_expect::near;

TEST(MathVec, AxesFollowTheLeftHandedConvention) {
    // These three products are one cycle: right, up, forward. Swapping the operands of a cross
    // product flips its sign, so the order in each line matters.
    EXPECT_EQ(eng::cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(eng::cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(eng::cross(Vec3::forward(), Vec3::right()), Vec3::up());
    EXPECT_EQ(-Vec3::forward(), Vec3::back());
    Vec3 v{1, 2, 3};
    v[1] = 5;
    EXPECT_EQ(v, Vec3(1, 5, 3));
    EXPECT_EQ(eng::scale(v, {2, 0, -1}), Vec3(2, 0, -3));
}

TEST(MathVec, NormalizeGivesZeroForTinyVectors) {
    // Lengths of 5e-6 and below give zero in these cases, while 2e-5 already gives a unit vector,
    // so the cutoff lies between them. A caller can test for zero instead of receiving a direction
    // made of rounding noise.
    EXPECT_EQ(eng::normalize(Vec3{1e-6f, 0, 0}), Vec3::zero());
    EXPECT_EQ(eng::normalize(Vec3::zero()), Vec3::zero());
    EXPECT_EQ(eng::normalize(Vec2{0, 5e-6f}), Vec2::zero());
    EXPECT_TRUE(near(eng::normalize(Vec3{3, 0, 4}), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(near(eng::normalize(Vec3{2e-5f, 0, 0}), Vec3::right()));
}

TEST(MathVec, AngleIsZeroForZeroLengthAndPreciseForSmallTurns) {
    EXPECT_EQ(eng::angle(Vec3::zero(), Vec3::right()), 0.0f);
    // A vector of length 1e-7 is treated like zero here, although it points the same way as up.
    EXPECT_EQ(eng::angle(Vec3::up(), Vec3{0, 1e-7f, 0}), 0.0f);
    EXPECT_EQ(eng::signedAngle(Vec3::zero(), Vec3::right(), Vec3::up()), 0.0f);
    EXPECT_EQ(eng::angle(Vec2::zero(), Vec2::up()), 0.0f);
    EXPECT_FLOAT_EQ(eng::angle(Vec3::forward(), Vec3::right()), 90.0f);
    EXPECT_FLOAT_EQ(eng::angle(Vec3::forward(), Vec3::back() * 3.0f), 180.0f);
    // 1e-4 rad: acos(dot) would round this to 0 in single precision.
    EXPECT_NEAR(eng::angle(Vec3{1, 0, 0}, Vec3{1, 1e-4f, 0}), 1e-4f * eng::mathf::kRad2Deg, 1e-6f);
}

TEST(MathVec, SignedAngleFollowsTheAxis) {
    // The sign comes from the axis: forward crossed with right is up, so the turn is positive
    // about up and negative about down.
    EXPECT_FLOAT_EQ(eng::signedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f);
    EXPECT_FLOAT_EQ(eng::signedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), -90.0f);
    EXPECT_FLOAT_EQ(eng::signedAngle(Vec3::forward(), Vec3::right(), Vec3::down()), -90.0f);
    // In 2D there is no axis argument; counter-clockwise, from right to up, is positive.
    EXPECT_FLOAT_EQ(eng::signedAngle(Vec2::right(), Vec2::up()), 90.0f);
    EXPECT_FLOAT_EQ(eng::signedAngle(Vec2::up(), Vec2::right()), -90.0f);
}

TEST(MathVec, MoveTowardsLandsExactlyOnTarget) {
    const Vec3 target{0.3f, -1.7f, 2.9f};
    Vec3 position{0.1f, 0.2f, 0.3f};
    int steps = 0;
    // The loop ends by exact comparison, which works only if the final step returns the target
    // itself. The limit of 100 keeps a step that stops short from looping for ever.
    while (position != target && steps < 100) {
        position = eng::moveTowards(position, target, 0.25f);
        ++steps;
    }
    EXPECT_EQ(position, target);
    // Twelve steps cover 3.0 of the 3.2265 units, and the thirteenth covers the remaining 0.2265.
    EXPECT_EQ(steps, 13);  // ceil(3.2265 / 0.25)
    EXPECT_EQ(eng::moveTowards(Vec2{1, 1}, Vec2{1, 2}, 5), Vec2(1, 2));
}

TEST(MathVec, SlerpTurnsDirectionAndBlendsLength) {
    // Direction and length are blended separately: halfway between forward and right, with a
    // length midway between 2 and 4, which is 3.
    EXPECT_TRUE(near(eng::slerp(Vec3::forward() * 2, Vec3::right() * 4, 0.5f),
                     eng::normalize(Vec3{1, 0, 1}) * 3.0f));
    EXPECT_TRUE(near(eng::slerp(Vec3::forward(), Vec3::right(), 3.0f), Vec3::right()));  // t clamped
    // Opposite vectors can be joined through any perpendicular plane, so the test does not ask for
    // one particular direction. It checks unit length and a right angle to the start.
    const Vec3 halfway = eng::slerp(Vec3::forward(), Vec3::back(), 0.5f);
    EXPECT_NEAR(eng::length(halfway), 1.0f, 1e-5f);
    EXPECT_NEAR(eng::dot(halfway, Vec3::forward()), 0.0f, 1e-5f);
    const Vec3 same{1, 2, 3};
    // Parallel inputs have no angle between them, so a formula dividing by its sine would fail;
    // the length alone goes from 1 to 1.5 times.
    EXPECT_TRUE(near(eng::slerp(same, same * 2.0f, 0.5f), same * 1.5f));
}

TEST(MathVec, SlerpWithAZeroEndOnlyBlendsTheLength) {
    EXPECT_EQ(eng::slerp(Vec3::zero(), Vec3::zero(), 0.5f), Vec3::zero());
    // The zero end has no direction, so the other end supplies it: a quarter of length 2 is 0.5
    // along right.
    EXPECT_TRUE(near(eng::slerp(Vec3::zero(), Vec3::right() * 2, 0.25f), Vec3::right() * 0.5f));
    EXPECT_TRUE(near(eng::slerp(Vec3::up() * 4, Vec3::zero(), 0.5f), Vec3::up() * 2));
    EXPECT_EQ(eng::slerp(Vec3::up() * 4, Vec3::zero(), 0.0f), Vec3::up() * 4);
}

TEST(MathVec, SmoothDampReachesTargetWithoutPassingIt) {
    const Vec3 target{10, 0, -5};
    Vec3 position;
    Vec3 velocity{40, 0, -20};  // already rushing toward the target
    float previousDistance = eng::distance(position, target);
    for (int frame = 0; frame < 300; ++frame) {
        position = eng::smoothDamp(position, target, velocity, 0.25f, 1.0f / 60.0f);
        const float d = eng::distance(position, target);
        ASSERT_LE(d, previousDistance);
        // The dot product turns negative once the position crosses the plane through the target at
        // right angles to the target vector. Distance alone could miss a jump to a nearer point on
        // the far side.
        ASSERT_GE(eng::dot(target - position, target), 0.0f) << "passed the target";
        previousDistance = d;
    }
    EXPECT_TRUE(near(position, target, 1e-3f));
}

TEST(MathVec, SmoothDampFloorsSmoothTime) {
    Vec3 floorVelocity;
    // As in the scalar version, 1e-4 is the smallest smooth time, so a value of 0 must give the
    // same position and velocity exactly.
    const Vec3 atFloor = eng::smoothDamp({}, {1, 2, 3}, floorVelocity, 1e-4f, 1e-3f);
    Vec3 velocity;
    EXPECT_EQ(eng::smoothDamp({}, {1, 2, 3}, velocity, 0.0f, 1e-3f), atFloor);
    EXPECT_EQ(velocity, floorVelocity);
    EXPECT_TRUE(eng::isFinite(velocity));
}

TEST(MathVec, ProjectionsReflectionAndClamping) {
    const Vec3 v{3, 4, 5};
    EXPECT_EQ(eng::projectOnPlane(v, Vec3::up() * 2), Vec3(3, 0, 5));
    // The axis need not have unit length: 1.5 / 0.25 * 0.5 = 3. A zero axis, as in the next check,
    // gives zero rather than a division by zero.
    EXPECT_EQ(eng::project(v, Vec3::right() * 0.5f), Vec3(3, 0, 0));
    EXPECT_EQ(eng::project(v, Vec3::zero()), Vec3::zero());
    EXPECT_EQ(eng::reflect(Vec3{1, -1, 0}, Vec3::up()), Vec3(1, 1, 0));
    // The length is 5 and the limit 2.5, so each component is halved; a vector already under the
    // limit comes back unchanged.
    EXPECT_TRUE(near(eng::clampMagnitude(Vec3{0, 3, 4}, 2.5f), {0, 1.5f, 2}));
    EXPECT_EQ(eng::clampMagnitude(v, 100.0f), v);
    EXPECT_EQ(eng::approach(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 0.5f), Vec3(1, 2, 3));
    EXPECT_EQ(eng::lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 7.0f), Vec3(2, 4, 6));
    const float inf = eng::mathf::kInfinity;
    EXPECT_FALSE(eng::isFinite(Vec3{0, inf, 0}));
}
