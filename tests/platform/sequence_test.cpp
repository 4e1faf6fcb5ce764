// Timed sequences: when each kind of wait resumes, where in the frame, and when sequences stop.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "platform/time/sequence.h"
#include "platform/time/time.h"

namespace {

using Marks = std::vector<std::string>;

// Kept outside the probes so they outlive a removed probe.
Marks marks;
int framesDestroyed = 0;  // coroutine frames destroyed after they began, finished or stopped

// A local of the coroutine body: its destructor runs when the body ends and also when a suspended
// frame is destroyed, so one counter covers both. A frame whose body never began has no guard to
// count.
struct FrameGuard {
    ~FrameGuard() { ++framesDestroyed; }
};

void resetMarks() {
    marks.clear();
    framesDestroyed = 0;
}

struct SeqProbe : eng::Component {
    bool ready = false;
    // Id of the sequence under test, stored once startSequence has returned. The first segment
    // runs inside that call, so a body may read this only after its first wait.
    eng::SequenceId self = 0;

    // Joins the event and the frame number, as in "tick@3", so one comparison checks both order
    // and timing.
    void mark(const std::string& what) { marks.push_back(what + "@" + std::to_string(eng::Time::frameCount())); }

    // The label is taken by value, which copies it into the coroutine frame. A reference to the
    // caller's temporary would dangle after the first suspension.
    eng::Sequence afterWait(eng::Wait wait, std::string label) {
        co_await wait;
        mark(label);
    }
    eng::Sequence afterCondition() {
        co_await eng::waitUntil([this] { return ready; });
        mark("resumed");
    }
    eng::Sequence inner(float seconds) {
        FrameGuard guard;
        co_await eng::waitSeconds(seconds);
        mark("inner");
    }
    // Waits on a whole sequence: the outer body goes on in the same frame in which the inner one
    // ends. Each has its own guard, so destroying the pair counts 2.
    eng::Sequence afterNested(float seconds) {
        FrameGuard guard;
        co_await inner(seconds);
        mark("resumed");
    }
    // Has no end of its own, so a destroyed frame means that something stopped it. Each wait is
    // measured from the resume before it.
    eng::Sequence ticking(float seconds, std::string label) {
        FrameGuard guard;
        mark(label + " begins");
        for (;;) {
            co_await eng::waitSeconds(seconds);
            mark(label);
        }
    }
    // The second wait starts at the end of a frame and must hold until the end of the next one,
    // rather than finish at once.
    eng::Sequence twiceAtEndOfFrame() {
        co_await eng::waitEndOfFrame();
        mark("end-of-frame");
        co_await eng::waitEndOfFrame();
        mark("end-of-frame again");
    }
    eng::Sequence stopsItself() {
        FrameGuard guard;
        co_await eng::nextFrame();
        // A running body cannot be destroyed under its own feet, so the stop takes effect at the
        // next wait: "after stop" is marked and "never" is not.
        stopSequence(self);
        mark("after stop");
        co_await eng::nextFrame();
        mark("never");
    }
    // Runs while its starter is still on the call stack below it. It is a sequence with its own
    // id, so it lives on after the starter is stopped. It holds no guard, which leaves the count
    // to the starter.
    eng::Sequence stopsWhoStartedIt(eng::SequenceId starter) {
        stopSequence(starter);
        mark("inner stops outer");
        co_await eng::nextFrame();
        mark("inner goes on");
    }
    eng::Sequence startsAnother() {
        FrameGuard guard;
        co_await eng::nextFrame();
        startSequence(stopsWhoStartedIt(self));
        mark("outer runs on to its wait");
        co_await eng::nextFrame();
        mark("never");
    }
};

// Starts sequences from its first update and marks its own callbacks, to place the waits in the frame.
struct PhaseProbe : SeqProbe {
    bool begun = false;
    void fixedUpdate() override { mark("fixed"); }
    void update() override {
        mark("update");
        // The exchange returns the old value and sets the flag, so the first update goes on to
        // start the sequences and later ones leave here.
        if (std::exchange(begun, true)) return;
        startSequence(afterWait(eng::nextFrame(), "next-frame"));
        startSequence(afterWait(eng::waitSeconds(0), "zero-seconds"));
        startSequence(afterWait(eng::waitFixedStep(), "fixed-step"));
        startSequence(twiceAtEndOfFrame());
    }
    void lateUpdate() override { mark("late"); }
};

constexpr double kFrame = 0.25;  // exact in binary, so deadlines are not rounding-sensitive

void registerProbes() {
    eng::registerType<SeqProbe>("SeqProbe");
    eng::registerType<PhaseProbe>("PhaseProbe");
}

// Hands over the marks and empties the list, so the next check sees just what came after.
Marks take() { return std::exchange(marks, {}); }

class Sequences : public ::testing::Test {
protected:
    void SetUp() override {
        registerProbes();
        resetMarks();
        eng::Time::setFixedDeltaTime(0.25f);  // one physics step per frame
        probe = world.createObject("Probe").addComponent<SeqProbe>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }

    eng::World world;
    SeqProbe* probe = nullptr;
};

TEST(SequenceWaits, EachWaitResumesOnItsFrame) {
    registerProbes();
    struct Case {
        const char* name;
        float timeScale;
        // Builds the sequence from the probe of the case's own world, which does not exist yet
        // when the table is set up.
        eng::Sequence (*make)(SeqProbe&);
        int readyAtFrame;  // frame at which waitUntil's condition turns true (0: never)
        Marks expected;    // over frames 2..8, the sequence started after frame 1 (time 0.25)
    };
    // Started at 0.25, a wait of 0.6 ends at 0.85, so it misses frame 3 (0.75) and resumes in
    // frame 4 (1.0). The real-time wait gets the same frame at time scale 0, as the unscaled clock
    // keeps advancing by 0.25 a tick.
    const Case cases[] = {
        {"scaled wait", 1, [](SeqProbe& p) { return p.afterWait(eng::waitSeconds(0.6f), "resumed"); }, 0,
         {"resumed@4"}},
        {"scaled wait under time scale 0 never ends", 0,
         [](SeqProbe& p) { return p.afterWait(eng::waitSeconds(0.6f), "resumed"); }, 0, {}},
        {"real-time wait under time scale 0", 0,
         [](SeqProbe& p) { return p.afterWait(eng::waitRealSeconds(0.6f), "resumed"); }, 0, {"resumed@4"}},
        {"next frame", 1, [](SeqProbe& p) { return p.afterWait(eng::nextFrame(), "resumed"); }, 0, {"resumed@2"}},
        {"zero seconds is one frame", 1, [](SeqProbe& p) { return p.afterWait(eng::waitSeconds(0), "resumed"); },
         0, {"resumed@2"}},
        {"wait until", 1, [](SeqProbe& p) { return p.afterCondition(); }, 5, {"resumed@5"}},
        {"wait until, never true", 1, [](SeqProbe& p) { return p.afterCondition(); }, 0, {}},
        {"fixed step", 1, [](SeqProbe& p) { return p.afterWait(eng::waitFixedStep(), "resumed"); }, 0,
         {"resumed@2"}},
        {"fixed step under time scale 0 (no steps)", 0,
         [](SeqProbe& p) { return p.afterWait(eng::waitFixedStep(), "resumed"); }, 0, {}},
        {"end of frame", 1, [](SeqProbe& p) { return p.afterWait(eng::waitEndOfFrame(), "resumed"); }, 0,
         {"resumed@2"}},
        {"nested: outer goes on when inner ends", 1, [](SeqProbe& p) { return p.afterNested(0.6f); }, 0,
         {"inner@4", "resumed@4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetMarks();
        eng::World w;
        eng::Time::setFixedDeltaTime(0.25f);
        auto* p = w.createObject("Probe").addComponent<SeqProbe>();
        w.tick(kFrame);
        // Set after the first tick, so the sequence also starts at 0.25 in the cases with time
        // scale 0.
        eng::Time::setTimeScale(c.timeScale);
        p->startSequence(c.make(*p));
        for (int frame = 2; frame <= 8; ++frame) {
            // Decided before the tick, so a condition that turns true for frame 5 is seen in frame
            // 5.
            p->ready = c.readyAtFrame != 0 && frame >= c.readyAtFrame;
            w.tick(kFrame);
        }
        EXPECT_EQ(marks, c.expected);
    }
}

TEST_F(Sequences, WaitsTakeTheirPlaceInTheFrameOrder) {
    world.destroyNow(*probe);
    world.createObject("Phases").addComponent<PhaseProbe>();
    frames(2);
    // The sequences start in the update of frame 1, early enough for the end of that same frame.
    // In frame 2 the fixed-step wait resumes after fixedUpdate, and the next-frame and zero-second
    // waits between update and lateUpdate, in the order they were started.
    EXPECT_EQ(marks, (Marks{"fixed@1", "update@1", "late@1", "end-of-frame@1",                 //
                                    "fixed@2", "fixed-step@2", "update@2", "next-frame@2", "zero-seconds@2",  //
                                    "late@2", "end-of-frame again@2"}));
}

TEST_F(Sequences, FirstSegmentRunsInsideStart) {
    const eng::SequenceId id = probe->startSequence(probe->ticking(1, "tick"));
    // No tick has run, so a mark at frame 0 can only come from inside startSequence.
    EXPECT_EQ(take(), (Marks{"tick begins@0"}));
    EXPECT_TRUE(world.sequences().isRunning(id));
}

TEST_F(Sequences, WaitResumesOnceOnTheFirstFramePastItsDeadline) {
    frames(1);
    probe->startSequence(probe->ticking(0.3f, "tick"));  // deadlines 0.55, then 0.3 after each resume
    // From 0.25 the deadline is 0.55, met in frame 3 (0.75). The next counts from there: 1.05 is
    // met in frame 5 (1.25) and 1.55 in frame 7 (1.75). Repeated calls by name differ, as they
    // count from the due time.
    frames(7);
    EXPECT_EQ(take(), (Marks{"tick begins@1", "tick@3", "tick@5", "tick@7"}));
}

TEST_F(Sequences, DisablingKeepsThemRunningDeactivatingStopsThemForGood) {
    auto& parent = world.createObject("Parent");
    auto* child = world.createObject("Child", &parent.transform()).addComponent<SeqProbe>();
    const eng::SequenceId id = child->startSequence(child->ticking(0.2f, "tick"));
    child->setEnabled(false);
    frames(1);
    EXPECT_EQ(take(), (Marks{"tick begins@0", "tick@1"}));
    // Deactivating the parent is enough to stop the child's sequence, at once and without a tick.
    // Activating it again below does not bring the sequence back.
    parent.setActive(false);
    EXPECT_FALSE(world.sequences().isRunning(id));
    EXPECT_EQ(framesDestroyed, 1);
    parent.setActive(true);
    child->setEnabled(true);
    frames(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(Sequences, NestedSequencesAreDestroyedTogether) {
    const eng::SequenceId id = probe->startSequence(probe->afterNested(10));
    frames(1);
    // The inner wait of 10 seconds is still pending, so neither body reaches its mark, yet both
    // frames must be freed.
    probe->gameObject().setActive(false);
    EXPECT_FALSE(world.sequences().isRunning(id));
    EXPECT_EQ(framesDestroyed, 2);  // inner and outer
    EXPECT_TRUE(take().empty());
}

TEST_F(Sequences, RemovalStopsThemWithNoFurtherSegment) {
    const eng::SequenceId id = probe->startSequence(probe->ticking(0.2f, "tick"));
    // Throws away the "begins" mark, so an empty list later proves that no further segment ran.
    take();
    world.destroy(probe->gameObject());
    frames(1);  // its wait falls due before the removal at the end of this frame
    EXPECT_FALSE(world.sequences().isRunning(id));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(framesDestroyed, 1);
}

TEST_F(Sequences, RemovingTheComponentAloneStopsItsSequences) {
    const eng::SequenceId id = probe->startSequence(probe->ticking(0.2f, "tick"));
    take();
    // Takes effect at once, so the checks need no tick. The probe pointer is dead from here on and
    // must not be used again.
    world.destroyNow(*probe);
    EXPECT_FALSE(world.sequences().isRunning(id));
    EXPECT_EQ(framesDestroyed, 1);
    frames(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(Sequences, StopOneOrAll) {
    const eng::SequenceId a = probe->startSequence(probe->ticking(0.2f, "a"));
    const eng::SequenceId b = probe->startSequence(probe->ticking(0.2f, "b"));
    take();
    probe->stopSequence(a);
    // The sequence was suspended at its wait, so its frame is freed during the stop call itself.
    EXPECT_EQ(framesDestroyed, 1);
    frames(1);
    EXPECT_EQ(take(), (Marks{"b@1"}));
    probe->stopAllSequences();
    EXPECT_FALSE(world.sequences().isRunning(b));
    EXPECT_EQ(framesDestroyed, 2);
    frames(1);
    EXPECT_TRUE(take().empty());
    probe->stopSequence(a);  // stopping a finished id again is harmless
}

TEST_F(Sequences, StoppingItselfRunsOnToTheNextWaitThenEnds) {
    // The id is stored after the first segment has run; the body reads it in frame 1, after its
    // first wait.
    probe->self = probe->startSequence(probe->stopsItself());
    frames(3);
    EXPECT_EQ(take(), (Marks{"after stop@1"}));
    EXPECT_FALSE(world.sequences().isRunning(probe->self));
    EXPECT_EQ(framesDestroyed, 1);
}

TEST_F(Sequences, StartedFromASegmentItRunsAtOnceAndMayStopItsStarter) {
    probe->self = probe->startSequence(probe->startsAnother());
    frames(3);
    // In frame 1 the outer body starts the inner one, which stops it, marks and waits. Control
    // then returns to the outer body, which marks and ends at its next wait. The inner one
    // finishes alone in frame 2.
    EXPECT_EQ(take(), (Marks{"inner stops outer@1", "outer runs on to its wait@1", "inner goes on@2"}));
    EXPECT_EQ(framesDestroyed, 1);
}

TEST_F(Sequences, StartOnInactiveObjectIsRefusedWithALogLine) {
    probe->gameObject().setActive(false);
    eng::LogCapture capture;
    // The id 0 stands for a refused start. The coroutine object has already been made as the
    // argument, but its body has not begun.
    EXPECT_EQ(probe->startSequence(probe->ticking(0.2f, "tick")), 0u);
    EXPECT_TRUE(capture.contains("Cannot start a sequence on Probe: the object is inactive"));
    EXPECT_TRUE(take().empty());  // never ran; the unstarted frame is freed (the sanitizer run checks)
}

}  // namespace
