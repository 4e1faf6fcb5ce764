/*
 * Checks quaternion construction, read-back and blending. The Euler table comes first and ties the
 * convention to hand-worked axes; later tests use euler() to state their expected rotations, so a
 * failure in the table can make them fail too. Results are mostly compared by their effect on
 * vectors, because different angles or signs can describe one rotation. Exact equality is kept for
 * defined fallbacks and for landing on a target.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "math_expect.h"
#include "platform/math/quat.h"

using eng::Quat;
using eng::Vec3;
using math_expect::near;
using math_expect::sameRotation;

namespace {

// Where Euler angles send the three axes, worked out by hand from the left-handed rule
// (applied Z, then X, then Y).
struct EulerCase {
    Vec3 degrees;
    Vec3 forward;
    Vec3 up;
    Vec3 right;
};

// Lets gtest name a failing table row by its angles instead of dumping the raw bytes of the
// struct.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "euler(" << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z << ")";
}

class EulerAxesTable : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerAxesTable, RotatesTheAxesAsTheConventionSays) {
    const EulerCase& c = GetParam();
    // For (90, 90, 0), pitch sends up to (0, 0, 1) and yaw then carries it to (1, 0, 0). Forward
    // pitches to (0, -1, 0), which yaw leaves alone.
    const Quat q = eng::euler(c.degrees);
    EXPECT_TRUE(near(q * Vec3::forward(), c.forward));
    EXPECT_TRUE(near(q * Vec3::up(), c.up));
    EXPECT_TRUE(near(q * Vec3::right(), c.right));
}

// Sine and cosine of 45 degrees, for the row with half of a right-angle pitch.
constexpr float kHalfSqrt2 = 0.70710678f;

// Rows with two non-zero angles pin down the order. For (0, 90, 90), Z first takes up to (-1, 0,
// 0) and Y then takes it to (0, 0, 1); the reverse order would leave it at (-1, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    MathRotation, EulerAxesTable,
    testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
                    EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                    EulerCase{{0, 180, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
                    EulerCase{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
                    EulerCase{{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
                    EulerCase{{45, 0, 0}, {0, -kHalfSqrt2, kHalfSqrt2}, {0, kHalfSqrt2, kHalfSqrt2}, {1, 0, 0}},
                    EulerCase{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                    EulerCase{{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                    EulerCase{{0, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                    EulerCase{{90, 0, 90}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}));

}  // namespace

TEST(MathRotation, EulerReadsBackInto0To360) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    // Angles wrap by whole turns: -30 reads back as 330, and both 370 and -350 as 10. Pitches stay
    // within 90 degrees of level, because beyond that an equivalent triple with a smaller pitch
    // could be returned.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 370, -350}, {10, 10, 10}},
        {{0, 90, 0}, {0, 90, 0}},
        {{89, 200, 359}, {89, 200, 359}},
        {{90, 30, 0}, {90, 30, 0}},    // straight down: the turn reads as yaw
        {{-90, 45, 0}, {270, 45, 0}},  // straight up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_TRUE(near(eng::eulerAngles(eng::euler(c.in)), c.out, 2e-3f));
    }
}

TEST(MathRotation, EulerRoundTripKeepsTheRotationEverywhere) {
    // Pitches close to straight up and down are where read-back loses precision most easily.
    const float pitches[] = {-180, -135, -90, -89.99f, -45, 0, 30, 60, 89.9f, 89.99f, 90, 90.01f, 120, 180};
    for (const float x : pitches) {
        // Whole-degree steps are exact in float, so the loop does reach 180.
        for (float y = -180; y <= 180; y += 45) {
            for (float z = -180; z <= 180; z += 60) {
                const Quat q = eng::euler(x, y, z);
                const Vec3 e = eng::eulerAngles(q);
                SCOPED_TRACE(testing::PrintToString(Vec3{x, y, z}));
                for (int axis = 0; axis < 3; ++axis) {
                    // The range is half open: a full turn must read back as 0, not 360.
                    ASSERT_GE(e[axis], 0.0f);
                    ASSERT_LT(e[axis], 360.0f);
                }
                // Compares rotations and not angles, since the triple may differ from the input:
                // (120, 0, 0) and (60, 180, 180) are the same rotation.
                ASSERT_TRUE(sameRotation(eng::euler(e), q));
            }
        }
    }
}

TEST(MathRotation, AngleAxisAndBack) {
    EXPECT_TRUE(near(eng::angleAxis(90, Vec3::up()) * Vec3::forward(), Vec3::right()));
    // The axis need not have unit length; one five times too long gives the same turn.
    EXPECT_TRUE(near(eng::angleAxis(90, Vec3::right() * 5) * Vec3::forward(), Vec3::down()));
    EXPECT_EQ(eng::angleAxis(45, Vec3::zero()), Quat::identity());

    float degrees = 0;
    Vec3 axis;
    eng::toAngleAxis(eng::angleAxis(250, Vec3{1, 2, 2}), degrees, axis);
    // Turns above 180 degrees come back as given, not as 110 degrees about the opposite axis.
    EXPECT_NEAR(degrees, 250.0f, 1e-3f);
    // The vector (1, 2, 2) has length 3, so dividing by 3 gives the unit axis expected back.
    EXPECT_TRUE(near(axis, Vec3{1, 2, 2} / 3.0f));
    eng::toAngleAxis(Quat::identity(), degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    // No rotation means no particular axis, so a fixed one is returned for callers to use without
    // a check.
    EXPECT_EQ(axis, Vec3::right());
}

TEST(MathRotation, LookRotationFacesForwardAndStaysUpright) {
    EXPECT_TRUE(sameRotation(eng::lookRotation(Vec3::right()), eng::euler(0, 90, 0)));
    // Looking equally down and forward is a positive pitch of 45 degrees, as downward pitch is
    // positive here.
    EXPECT_TRUE(sameRotation(eng::lookRotation(Vec3{0, -1, 1}), eng::euler(45, 0, 0)));
    const Quat q = eng::lookRotation(Vec3{3, 1, -2}, Vec3::up());
    EXPECT_TRUE(near(q * Vec3::forward(), eng::normalize(Vec3{3, 1, -2})));
    EXPECT_NEAR((q * Vec3::right()).y, 0.0f, 1e-6f);  // no roll
    // A level right axis alone would also fit an upside-down result; this rules that out.
    EXPECT_GT((q * Vec3::up()).y, 0.0f);
}

TEST(MathRotation, LookRotationSurvivesZeroAndParallelInput) {
    EXPECT_EQ(eng::lookRotation(Vec3::zero()), Quat::identity());
    // With forward parallel to up, their cross product is zero and gives no sideways axis. Roll is
    // then arbitrary, so only the facing direction and finiteness are checked.
    for (const Vec3 forward : {Vec3::up(), Vec3::down() * 3.0f}) {
        SCOPED_TRACE(testing::PrintToString(forward));
        const Quat q = eng::lookRotation(forward, Vec3::up());
        EXPECT_TRUE(eng::isFinite(q));
        EXPECT_TRUE(near(q * Vec3::forward(), eng::normalize(forward)));
    }
    EXPECT_TRUE(near(eng::lookRotation(Vec3::left(), Vec3::zero()) * Vec3::forward(), Vec3::left()));
}

TEST(MathRotation, FromToRotationHandlesOppositeAndZero) {
    struct Case {
        Vec3 from;
        Vec3 to;
    };
    // For opposite vectors any perpendicular axis would do, but the cross product gives none. The
    // last pair is only nearly opposite, where that product is tiny and easily swamped by
    // rounding.
    const Case cases[] = {
        {Vec3::forward(), Vec3::right()},      {Vec3::up(), Vec3{1, 1, 0}},
        {Vec3::forward(), Vec3::back()},       {Vec3::up(), Vec3::down() * 2.0f},
        {Vec3::right() * 3.0f, Vec3::left()},  {Vec3{1, 2, 3}, Vec3{-1, -2, -3}},
        {Vec3{1, 2, 3}, Vec3{-1, -2, -3.0001f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
        const Quat q = eng::fromToRotation(c.from, c.to);
        EXPECT_TRUE(eng::isFinite(q));
        EXPECT_NEAR(eng::dot(q, q), 1.0f, 1e-5f);
        // Both sides are normalized because the rotation matches directions, not lengths.
        EXPECT_TRUE(near(q * eng::normalize(c.from), eng::normalize(c.to), 1e-4f));
    }
    EXPECT_EQ(eng::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
    EXPECT_EQ(eng::fromToRotation(Vec3::up(), Vec3::zero()), Quat::identity());
}

TEST(MathRotation, SlerpClampsAndAcceptsNonUnitInput) {
    const Quat a = eng::euler(0, 0, 0);
    const Quat b = eng::euler(0, 90, 0);
    EXPECT_TRUE(sameRotation(eng::slerp(a, b, 0.5f), eng::euler(0, 45, 0)));
    EXPECT_TRUE(sameRotation(eng::slerp(a, b, -1.0f), a));
    EXPECT_TRUE(sameRotation(eng::slerp(a, b, 2.0f), b));
    // Without clamping, t = 2 carries on past b: twice 90 degrees is 180.
    EXPECT_TRUE(sameRotation(eng::slerpUnclamped(a, b, 2.0f), eng::euler(0, 180, 0)));
    // Lengths of 3 and 0.2 would pull a blend of raw components strongly towards a. Reaching 45
    // degrees shows that the inputs' lengths do not count.
    const Quat bigA{a.x * 3, a.y * 3, a.z * 3, a.w * 3};
    const Quat smallB{b.x * 0.2f, b.y * 0.2f, b.z * 0.2f, b.w * 0.2f};
    EXPECT_TRUE(sameRotation(eng::slerp(bigA, smallB, 0.5f), eng::euler(0, 45, 0)));
    // At the halfway point a linear blend agrees with slerp by symmetry, so the same expected
    // rotation serves both.
    EXPECT_TRUE(sameRotation(eng::lerp(bigA, smallB, 0.5f), eng::euler(0, 45, 0)));
}

TEST(MathRotation, BlendsTakeTheShortestPath) {
    const Quat a = eng::euler(0, 10, 0);
    const Quat b = eng::euler(0, 350, 0);
    // Negating all four components keeps the rotation but flips the sign of the dot product, so
    // the blend must handle both signs.
    const Quat bFlipped{-b.x, -b.y, -b.z, -b.w};
    for (const Quat end : {b, bFlipped}) {
        // From 10 to 350 degrees the short way is 20 degrees through 0, so the midpoint is
        // identity; the long way would give 180.
        EXPECT_TRUE(sameRotation(eng::slerp(a, end, 0.5f), Quat::identity()));
        EXPECT_TRUE(sameRotation(eng::nlerp(a, end, 0.5f), Quat::identity()));
    }
}

TEST(MathRotation, RotateTowardsStepsAndLandsExactly) {
    const Quat to = eng::euler(0, 95, 0);
    Quat current = Quat::identity();
    // 95 is not a multiple of 10, so nine steps leave 5 degrees and the tenth would overshoot.
    for (int step = 1; step <= 9; ++step) {
        current = eng::rotateTowards(current, to, 10);
        ASSERT_NEAR(eng::angle(current, to), 95.0f - 10.0f * step, 1e-2f);
    }
    current = eng::rotateTowards(current, to, 10);
    // Exact equality matters: a caller can test for arrival with == and no tolerance.
    EXPECT_EQ(current, to);
    EXPECT_EQ(eng::rotateTowards(to, to, 0), to);
    // A negative step must not turn away from the target; the rotation stays where it is.
    EXPECT_EQ(eng::rotateTowards(Quat::identity(), to, -5), Quat::identity());
}

TEST(MathRotation, AngleBetweenRotations) {
    EXPECT_NEAR(eng::angle(Quat::identity(), eng::euler(0, 0, 170)), 170.0f, 1e-3f);
    // The angle is the shorter way round: 360 - 190 = 170.
    EXPECT_NEAR(eng::angle(Quat::identity(), eng::euler(0, 0, 190)), 170.0f, 1e-3f);
    // The cosine of so small a half angle rounds to 1 in float, so an arc cosine of the dot
    // product would report 0 here.
    EXPECT_NEAR(eng::angle(Quat::identity(), eng::angleAxis(0.01f, Vec3::up())), 0.01f, 1e-5f);
}

TEST(MathRotation, InverseAndNormalisation) {
    const Quat q = eng::euler(20, -70, 145);
    EXPECT_TRUE(sameRotation(q * eng::inverse(q), Quat::identity()));
    const Quat twice{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    // For a quaternion of length 2 the conjugate alone would give a product of length 4, which
    // sameRotation rejects, so the inverse has to divide by the squared length.
    EXPECT_TRUE(sameRotation(eng::inverse(twice) * twice, Quat::identity()));
    EXPECT_TRUE(sameRotation(eng::normalize(twice), q));

    bool wasZero = false;
    EXPECT_EQ(eng::normalizedOrIdentity(Quat{0, 0, 0, 0}, wasZero), Quat::identity());
    EXPECT_TRUE(wasZero);
    // Zero includes a small margin, so a length of 1e-7 counts as having no direction to
    // normalize.
    EXPECT_TRUE(eng::isZero(Quat{0, 1e-7f, 0, 0}));
    EXPECT_EQ(eng::normalizedOrIdentity(Quat{0, 0, 0, 2}, wasZero), Quat::identity());
    // Both calls return identity, and only the flag tells them apart. It was true after the first
    // call, so this also shows that it is written on success.
    EXPECT_FALSE(wasZero);
    EXPECT_EQ(eng::inverse(Quat{0, 0, 0, 0}), Quat::identity());
}
