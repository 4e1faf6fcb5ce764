// Calls scheduled by method name: delays, repeat cadence, cancelling, and what stops them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace {

using Frames = std::vector<uint64_t>;
Frames pings, pongs;  // frame numbers of the calls; outside the component so they outlive its removal

struct Pinger : eng::Component {
    // When set, Ping drops Pong's pending call from inside a scheduled call.
    bool pingCancelsPong = false;
    void Ping() {
        pings.push_back(eng::Time::frameCount());
        if (pingCancelsPong) cancelInvoke("Pong");
    }
    void Pong() { pongs.push_back(eng::Time::frameCount()); }
};

constexpr double kFrame = 0.25;  // exact in binary, so due times are not rounding-sensitive

class Scheduler : public ::testing::Test {
protected:
    void SetUp() override {
        // Calls are scheduled by string, so a method has to be registered under its name before
        // invoke can find it.
        eng::registerType<Pinger>("Pinger").method<&Pinger::Ping>("Ping").method<&Pinger::Pong>("Pong");
        // The records are globals and would otherwise carry over from the previous test.
        pings.clear();
        pongs.clear();
        pinger = world.createObject("Pinger").addComponent<Pinger>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    eng::World world;
    Pinger* pinger = nullptr;
};

TEST_F(Scheduler, CallsFallDueInGameTime) {
    struct Case {
        const char* name;
        float timeScale;
        void (*act)(Pinger&);
        Frames expected;  // over frames 1..8 (time 0.25 each), scheduled at time 0
    };
    // Frame n is at n × 0.25. A call due at 0.6 misses frame 2 (0.5) and runs in frame 3 (0.75);
    // repeats due at 1.2 and 1.8 run in frames 5 (1.25) and 8 (2.0).
    const Case cases[] = {
        {"delay", 1, [](Pinger& p) { p.invoke("Ping", 0.6f); }, {3}},
        {"no delay: the next frame", 1, [](Pinger& p) { p.invoke("Ping", 0); }, {1}},
        // Repeats count from the due time: 0.6, 1.2, 1.8 (drifting from the call times would give 1.35).
        {"repeat cadence", 1, [](Pinger& p) { p.invokeRepeating("Ping", 0.6f, 0.6f); }, {3, 5, 8}},
        {"time scale 0 freezes them", 0, [](Pinger& p) { p.invokeRepeating("Ping", 0.1f, 0.1f); }, {}},
        {"they keep running while the object is inactive", 1,
         [](Pinger& p) {
             // Scheduled first, then deactivated: unlike a sequence, a pending call is not stopped
             // by deactivation.
             p.invokeRepeating("Ping", 0.6f, 0.6f);
             p.gameObject().setActive(false);
         },
         {3, 5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case restarts time and frame numbers, so the expected frames count
        // from 1 again.
        eng::World w;
        pings.clear();
        auto* p = w.createObject("Pinger").addComponent<Pinger>();
        // Set in each case, so that a scale of 0 does not leak into the next one.
        eng::Time::setTimeScale(c.timeScale);
        c.act(*p);
        for (int i = 0; i < 8; ++i) w.tick(kFrame);
        EXPECT_EQ(pings, c.expected);
    }
}

TEST_F(Scheduler, RepeatOfZeroOrLessIsRefusedWithALogLine) {
    // NaN compares false with everything, so a plain "repeat <= 0" test would let it through.
    for (float repeat : {0.0f, -1.0f, std::nanf("")}) {
        eng::LogCapture capture;
        pinger->invokeRepeating("Ping", 0, repeat);
        EXPECT_TRUE(capture.contains("Repeat interval must be greater than 0 to repeat Ping")) << repeat;
        EXPECT_FALSE(pinger->isInvoking());
    }
}

TEST_F(Scheduler, UnknownMethodIsRefusedWithALogLine) {
    eng::LogCapture capture;
    pinger->invoke("Pang", 0);
    EXPECT_TRUE(capture.contains("No method named Pang on Pinger to schedule"));
    EXPECT_FALSE(pinger->isInvoking());
}

TEST_F(Scheduler, CancelByNameOrAll) {
    // Due at 0.1 and then 0.35, which puts the calls in frames 1 and 2.
    pinger->invokeRepeating("Ping", 0.1f, 0.25f);
    pinger->invokeRepeating("Pong", 0.1f, 0.25f);
    pinger->cancelInvoke("Ping");
    EXPECT_FALSE(pinger->isInvoking("Ping"));
    EXPECT_TRUE(pinger->isInvoking("Pong"));
    frames(2);
    EXPECT_TRUE(pings.empty());
    EXPECT_EQ(pongs, (Frames{1, 2}));
    pinger->cancelInvoke();
    EXPECT_FALSE(pinger->isInvoking());
    frames(2);
    EXPECT_EQ(pongs, (Frames{1, 2}));
}

TEST_F(Scheduler, ACallCancelsAnotherDueInTheSameFrame) {
    // Calls due in one frame run in order of due time, so Ping at 0.1 comes before Pong at 0.2 and
    // can still cancel it.
    pinger->pingCancelsPong = true;
    pinger->invoke("Ping", 0.1f);
    pinger->invoke("Pong", 0.2f);  // due later than Ping, both in frame 1
    frames(2);
    EXPECT_EQ(pings, (Frames{1}));
    EXPECT_TRUE(pongs.empty());
}

TEST_F(Scheduler, RemovalStopsThemInTheFrameItIsAskedFor) {
    pinger->invokeRepeating("Ping", 0.1f, 0.25f);
    frames(1);
    // The next Ping is due at 0.35, in frame 2. The removal has only been asked for by then, yet
    // the call must not be made.
    world.destroy(pinger->gameObject());
    frames(3);
    EXPECT_EQ(pings, (Frames{1}));
}

}  // namespace
