// Tweens: easing curves, loop kinds, delays, time scale, speed, cancelling and removed objects.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"

namespace {

// Checks the easing curves directly, then runs tweens inside a World at a fixed 60 frames per
// second. The fixture adds a TweenSystem to the world, the tests start tweens with free functions
// such as moveTo, and run() ticks the world so that they advance. Expected values follow from the
// elapsed seconds, the duration and the easing curve. The clock is shared beyond a single test, so
// it is reset before and after each one.
constexpr double kFrame = 1.0 / 60.0;

TEST(Easing, ValuesAtFixedPoints) {
    using eng::Ease;
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // In and out curves mirror each other: InQuad at 0.5 is 0.5 * 0.5 = 0.25, and OutQuad is 1 -
    // 0.25 = 0.75. An in-out curve fits both into halves, so InOutQuad at 0.25 is 2 * 0.0625 =
    // 0.125. The last two rows pass times outside 0 to 1, which must be clamped to the ends.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},  {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},   {Ease::OutCirc, 0.5f, 0.8660254f},  {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InOutBack, 0.25f, -0.0438488f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutElastic, 0.25f, -0.0078125f},
        {Ease::InBounce, 0.5f, 0.234375f},  {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutBounce, 0.9f, 0.988125f}, {Ease::InQuad, 1.5f, 1.0f},          {Ease::OutQuad, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(eng::evaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Easing, EveryKindStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < eng::kEaseCount; ++i) {
        SCOPED_TRACE(i);
        // Compared exactly, since a tween must start and land on its end values. A plain
        // exponential formula misses this, as 2 to the power -10 is about 0.001 and not 0. The
        // cast needs the kinds to be numbered from 0 without gaps.
        EXPECT_EQ(eng::evaluateEase(static_cast<eng::Ease>(i), 0.0f), 0.0f);
        EXPECT_EQ(eng::evaluateEase(static_cast<eng::Ease>(i), 1.0f), 1.0f);
    }
}

// The tween system is declared before the world, so it is destroyed after the world it was added
// to.
class Tweens : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetClock();
        world.addSystem(tweens);
    }
    void TearDown() override { eng::resetClock(); }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just under a whole number
        // does not lose a frame: 0.75 s gives 45 ticks.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.tick(kFrame);
    }

    eng::TweenSystem tweens;
    eng::World world;
};

TEST_F(Tweens, LoopKindsAndCounts) {
    struct Case {
        const char* what;
        eng::TweenLoop loop;
        int count;
        double seconds;
        float value;
        bool completed;
    };
    // Each pass lasts 1 s. One ping-pong count is out and back, 2 s in all, so at 1.25 s the value
    // has come back to 0.75. A count of 0 repeats ping-pong and restart without end: 4.25 s is two
    // round trips and 0.25 s more.
    const Case cases[] = {
        {"once, past its end", eng::TweenLoop::None, 0, 1.5, 1.0f, true},
        {"clamp, in its second pass", eng::TweenLoop::Clamp, 2, 1.5, 0.5f, false},
        {"clamp, after both passes", eng::TweenLoop::Clamp, 2, 2.5, 1.0f, true},
        {"ping-pong, on the way back", eng::TweenLoop::PingPong, 1, 1.25, 0.75f, false},
        {"ping-pong, back home", eng::TweenLoop::PingPong, 1, 2.5, 0.0f, true},
        {"ping-pong, forever", eng::TweenLoop::PingPong, 0, 4.25, 0.25f, false},
        {"restart, forever", eng::TweenLoop::Restart, 0, 3.25, 0.25f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts outside the tween's range of 0 to 1, so a callback that never ran cannot pass for
        // a result.
        float value = -1;
        int completions = 0;
        auto tween = eng::tweenValue(nullptr, 0, 1, 1.0f, [&](float v) { value = v; });
        tween.setLoop(c.loop, c.count)
            .setOnComplete([&] { ++completions; });
        run(c.seconds);
        EXPECT_NEAR(value, c.value, 1e-3f);
        EXPECT_EQ(completions, c.completed ? 1 : 0);
        if (c.completed) {
            run(3);
            EXPECT_EQ(completions, 1);  // completion is never repeated
        }
        tween.cancel();  // the endless ones would otherwise outlive this case's locals
    }
}

TEST_F(Tweens, MovesToWorldOrLocalTargetAndCompletesOnce) {
    auto& parent = world.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    auto& box = world.createObject("Box", &parent.transform());
    auto& crate = world.createObject("Crate", &parent.transform());
    int completions = 0;
    // Without a space argument the target is in world space, so the box leaves its parent's x of
    // 10 and heads for 0.
    eng::moveTo(box, {0, 4, 0}, 1.0f).setOnComplete([&] { ++completions; });
    eng::moveTo(crate, {0, 4, 0}, 1.0f, eng::Space::Self).setEase(eng::Ease::InQuad);
    run(0.5);
    EXPECT_NEAR(box.transform().position().x, 5.0f, 1e-3f);
    // InQuad at half time is 0.25, and a quarter of the way to 4 is 1.
    EXPECT_NEAR(crate.transform().localPosition().y, 1.0f, 1e-3f);
    run(1);
    EXPECT_NEAR(box.transform().position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(box.transform().position().x, 0.0f, 1e-4f);
    // The crate's target is local, so its world x stays at the parent's 10.
    EXPECT_NEAR(crate.transform().position().x, 10.0f, 1e-4f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(eng::isTweening(box));
}

TEST_F(Tweens, DelayReadsTheStartWhenItEndsAndUnscaledIgnoresTimeScale) {
    auto& late = world.createObject("Late");
    auto& paused = world.createObject("Paused");
    auto& realTime = world.createObject("RealTime");
    eng::moveTo(late, {2, 0, 0}, 1.0f).setDelay(0.5f);
    eng::moveTo(paused, {2, 0, 0}, 1.0f);
    eng::moveTo(realTime, {2, 0, 0}, 1.0f).setUnscaledTime();

    run(0.25);
    EXPECT_EQ(late.transform().position().x, 0.0f);
    late.transform().setPosition({1, 0, 0});  // moved during the delay: the tween starts from here
    // Stops game time for 0.5 s. Only the tween set to unscaled time should go on during this
    // stretch.
    eng::Time::setTimeScale(0);
    run(0.5);
    eng::Time::setTimeScale(1);
    run(0.75);  // 0.5 s past the delay
    // Game time is 0.25 + 0.75 = 1 s, of which 0.5 s was delay. Half of the way from 1 to 2 is
    // 1.5; a start read before the delay would give 1.
    EXPECT_NEAR(late.transform().position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(paused.transform().position().x, 2.0f, 1e-3f);  // 1 s of game time in all
    EXPECT_NEAR(realTime.transform().position().x, 2.0f, 1e-3f);
    EXPECT_FALSE(eng::isTweening(realTime));
    EXPECT_TRUE(eng::isTweening(late));
}

TEST_F(Tweens, SpeedSetsTheDurationFromTheDistance) {
    auto& turret = world.createObject("Turret");
    auto& sign = world.createObject("Sign");
    // The speed replaces the 100 s duration: 90 degrees at 90 per second take 1 s, so half a
    // second turns it by 45.
    eng::rotateTo(turret, eng::euler(0, 90, 0), 100.0f, eng::Space::Self).setSpeed(90);  // degrees per second
    // The distance from scale (1, 1, 1) to (3, 3, 3) is the length of (2, 2, 2), so this speed
    // also makes the tween last 1 s.
    eng::scaleTo(sign, {3, 3, 3}, 100.0f).setSpeed(eng::length(eng::Vec3{2, 2, 2}));
    run(0.5);
    EXPECT_NEAR(eng::angle(turret.transform().localRotation(), eng::Quat::identity()), 45.0f, 0.1f);
    EXPECT_NEAR(sign.transform().localScale().x, 2.0f, 1e-3f);
}

TEST_F(Tweens, WorldScaleTargetAccountsForTheParent) {
    auto& parent = world.createObject("Parent");
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = world.createObject("Child", &parent.transform());
    eng::scaleTo(child, {4, 1, 2}, 0.5f, eng::Space::World);
    run(1);
    // The local scale is the world target divided by the parent's 2, so y must end at 1 / 2 = 0.5.
    EXPECT_NEAR(child.transform().lossyScale().x, 4.0f, 1e-4f);
    EXPECT_NEAR(child.transform().localScale().y, 0.5f, 1e-4f);
}

TEST_F(Tweens, CancelByObjectAndRemovedObjectsDropTheirTweensOnly) {
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    auto& c = world.createObject("C");
    int completions = 0;
    float owned = 0;
    eng::moveTo(a, {1, 0, 0}, 1.0f).setOnComplete([&] { ++completions; });
    eng::scaleTo(a, {2, 2, 2}, 1.0f).setOnComplete([&] { ++completions; });
    // The tween is tied to B though it moves nothing on it, so destroying B must also stop calls
    // to this lambda.
    eng::tweenValue(&b, 0, 1, 1.0f, [&](float v) { owned = v; }).setOnComplete([&] { ++completions; });
    eng::moveTo(c, {1, 0, 0}, 1.0f);
    run(0.5);
    EXPECT_NEAR(a.transform().position().x, 0.5f, 1e-3f);  // both of A's tweens run together
    EXPECT_NEAR(a.transform().localScale().x, 1.5f, 1e-3f);

    eng::cancelTweens(a);
    world.destroy(b);
    run(1);
    EXPECT_NEAR(a.transform().position().x, 0.5f, 1e-3f);
    // The tolerance is just over one frame's step of 1 / 60, about 0.017, so one more update
    // around the removal is accepted.
    EXPECT_NEAR(owned, 0.5f, 0.02f);
    // Cancelling a tween or destroying its object does not count as completing it.
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(c.transform().position().x, 1.0f, 1e-4f);
}

TEST_F(Tweens, ColourTweenBlendsEveryChannel) {
    eng::Color seen;
    eng::tweenColor(nullptr, {1, 0, 0, 1}, {0, 0, 1, 0}, 1.0f, [&](const eng::Color& c) { seen = c; })
        .setEase(eng::Ease::OutQuad);
    run(0.5);
    // OutQuad at half time is 0.75, so red and alpha fall from 1 to 0.25 while blue rises to 0.75.
    EXPECT_NEAR(seen.r, 0.25f, 1e-3f);
    EXPECT_NEAR(seen.g, 0.0f, 1e-6f);
    EXPECT_NEAR(seen.b, 0.75f, 1e-3f);
    EXPECT_NEAR(seen.a, 0.25f, 1e-3f);
}

TEST_F(Tweens, CompletionCanStartTheNextTween) {
    auto& box = world.createObject("Box");
    // The callback starts a tween on the same object while the first is just finishing, so the new
    // one must not be lost or dropped with it.
    eng::moveTo(box, {1, 0, 0}, 0.5f).setOnComplete([&] { eng::moveTo(box, {1, 1, 0}, 0.5f); });
    run(0.75);
    EXPECT_NEAR(box.transform().position().x, 1.0f, 1e-4f);
    // Y moves 1 / 30 per frame here, so the tolerance of 0.05 allows the second tween to begin one
    // frame earlier or later.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
    run(0.5);
    EXPECT_NEAR(box.transform().position().y, 1.0f, 1e-4f);
}

}  // namespace
