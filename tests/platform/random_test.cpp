/*
 * Checks the seeded generator for exact output, for the bounds of its ranges and shapes, and for
 * the separation of game and engine streams. The stream test uses the shared generators and
 * advances them, while the other tests own local generators with fixed seeds, so their statistical
 * limits see the same draws on every run.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <set>

namespace {

constexpr int kDraws = 20000;

TEST(Random, KnownSeedGivesTheSameSequenceOnEveryMachine) {
    // Reference outputs of xoshiro128** whose state comes from splitmix64 of the seed.
    eng::Random random(42);
    EXPECT_EQ(random.nextU32(), 0x69e85a2au);
    EXPECT_EQ(random.nextU32(), 0xf843fad0u);
    EXPECT_EQ(random.nextU32(), 0x0105185fu);
    EXPECT_EQ(random.nextU32(), 0x8a1f1ea6u);
    // Reseeding must discard the state left by the four draws above, and a seed of zero must still
    // give a working sequence.
    random.seed(0);
    EXPECT_EQ(random.nextU32(), 0xdec9045du);
    EXPECT_EQ(random.nextU32(), 0x9a089d75u);
}

TEST(Random, ReseedingReplaysEveryKindOfDraw) {
    eng::Random a(7);
    eng::Random b(99);
    b.seed(7);
    // Mixing the kinds of draw in one loop also proves that each consumes the same amount of state
    // in both generators; one extra draw would put all later values out of step.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(a.value(), b.value());
        ASSERT_EQ(a.range(-3, 40), b.range(-3, 40));
        ASSERT_EQ(a.range(-2.0f, 5.0f), b.range(-2.0f, 5.0f));
        ASSERT_EQ(a.insideUnitSphere(), b.insideUnitSphere());
        ASSERT_EQ(a.onUnitSphere(), b.onUnitSphere());
    }
}

TEST(Random, EngineStreamsNeverShiftGameplayDraws) {
    // A copy of the game generator's current state, which predicts its next draws without
    // advancing it.
    eng::Random expected = eng::gameRandom();
    for (int i = 0; i < 100; ++i) {
        eng::engineRandom(eng::EngineStream::Particles).insideUnitSphere();
        eng::engineRandom(eng::EngineStream::Audio).value();
    }
    for (int i = 0; i < 100; ++i) ASSERT_EQ(eng::gameRandom().nextU32(), expected.nextU32());

    // Each generator is copied before drawing, so looking at its first value leaves the shared
    // state alone.
    const std::set<uint32_t> firstDraws{eng::Random(eng::gameRandom()).nextU32(),
                                        eng::Random(eng::engineRandom(eng::EngineStream::Particles)).nextU32(),
                                        eng::Random(eng::engineRandom(eng::EngineStream::Audio)).nextU32()};
    EXPECT_EQ(firstDraws.size(), 3u);
}

TEST(Random, IntRangeExcludesItsUpperBound) {
    eng::Random random(1);
    std::array<int, 10> seen{};
    for (int i = 0; i < kDraws; ++i) {
        const int v = random.range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        ++seen[static_cast<size_t>(v)];
    }
    for (const int n : seen) {  // roughly even: kDraws / 10 each
        // With 20000 draws each value is expected 2000 times, and the limits are 1600 and 2400.
        EXPECT_GT(n, kDraws / 10 * 8 / 10);
        EXPECT_LT(n, kDraws / 10 * 12 / 10);
    }
    // An empty range returns its first bound instead of failing.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(-4, -3), -4);
    for (int i = 0; i < 500; ++i) {
        // With reversed bounds the first is still included and the second excluded, so only 3, 4
        // and 5 may appear.
        const int reversed = random.range(5, 2);
        ASSERT_TRUE(reversed > 2 && reversed <= 5) << reversed;
        // The width of this range is 4294967295, which does not fit in an int.
        const int wide = random.range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST(Random, FloatRangeStaysWithinBothBounds) {
    struct Bounds {
        float min, max;
    };
    // Covers rounding at the ends, a huge width, reversed bounds, a zero width and a span of only
    // about two hundred floats. Unlike the int range, both ends are allowed.
    const Bounds cases[] = {{0.1f, 0.7f}, {-1e-3f, 1e30f}, {3.0f, -2.0f}, {1.0f, 1.0f}, {-5.5f, -5.4999f}};
    eng::Random random(3);
    for (const auto& [min, max] : cases) {
        const float lo = std::fmin(min, max), hi = std::fmax(min, max);
        for (int i = 0; i < kDraws; ++i) {
            const float v = random.range(min, max);
            ASSERT_TRUE(v >= lo && v <= hi) << v << " from " << min << ".." << max;
        }
    }
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(Random, ShapesStayInsideTheirRadius) {
    eng::Random random(5);
    std::set<int> octants;
    for (int i = 0; i < kDraws; ++i) {
        const eng::Vec3 inside = random.insideUnitSphere();
        ASSERT_LE(eng::sqrLength(inside), 1.0f);
        // Packs the three signs into a number from 0 to 7, for example 5 for positive x and z
        // only. Seeing all eight shows that no direction is left out.
        octants.insert((inside.x > 0) + 2 * (inside.y > 0) + 4 * (inside.z > 0));
        ASSERT_LE(eng::sqrLength(random.insideUnitCircle()), 1.0f);
        ASSERT_NEAR(eng::length(random.onUnitSphere()), 1.0f, 1e-6f);
        const eng::Quat q = random.rotationUniform();
        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
    }
    EXPECT_EQ(octants.size(), 8u);
}

}  // namespace
