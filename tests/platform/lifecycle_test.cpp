// Order of component callbacks through load, frames, spawning, disabling and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace {

// Shared log that Recorder's callbacks append to as "label.phase". It outlives each test, so SetUp
// clears it and take() empties it between checks.
std::vector<std::string> events;

struct Recorder : eng::Component {
    // Components added to a live world run awake and onEnable inside addComponent, before the
    // caller can set a label, so those two events are recorded under "?".
    std::string label = "?";
    void awake() override { events.push_back(label + ".awake"); }
    void onEnable() override { events.push_back(label + ".enable"); }
    void onDisable() override { events.push_back(label + ".disable"); }
    void start() override { events.push_back(label + ".start"); }
    void update() override { events.push_back(label + ".update"); }
    void fixedUpdate() override {
        // Frame time read inside a physics step is the physics step.
        events.push_back(label + (eng::Time::deltaTime() == eng::Time::fixedDeltaTime() ? ".fixed" : ".fixed?"));
    }
    void lateUpdate() override { events.push_back(label + ".late"); }
    void onDestroy() override { events.push_back(label + ".destroy"); }
};

// Behaves exactly like Recorder; it is a separate type so that it can be registered with its own
// execution order.
struct Early : Recorder {};

void registerTypes() {
    eng::registerType<Recorder>("Recorder");
    // Order -10 places Early ahead of Recorder, which keeps the default order, even when the Early
    // component is added later.
    eng::registerType<Early>("Early").base<Recorder>().order(-10);
}

// The label is set after addComponent returns, so the awake and enable events already in the log
// read "?.awake" and "?.enable". Callers that care only about later events discard these first.
Recorder& add(eng::GameObject& o, const std::string& label) {
    auto* r = o.addComponent<Recorder>();
    r->label = label;
    return *r;
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        registerTypes();
        events.clear();
        // The fixed step is global and one test changes it to 0.02, so it is put back before each
        // test. Time scale is not reset here; a test that changes it must restore it itself.
        eng::Time::setFixedDeltaTime(1.0f / 60.0f);
    }
    // The frame length matches the fixed step set in SetUp, which is why the expected lists hold
    // one physics step per frame.
    void frame() { world.tick(1.0 / 60.0); }
    // Returns a copy and empties the log, so each expectation covers just the events since the
    // previous take().
    std::vector<std::string> take() {
        auto e = events;
        events.clear();
        return e;
    }
    eng::World world;
};

using Events = std::vector<std::string>;

TEST_F(Lifecycle, LoadRunsCreationForAllThenEnableThenStartBeforeFirstFrame) {
    // Loading: objects exist first, callbacks follow in execution order, then file order.
    auto& a = world.createObjectForLoad("A", nullptr);
    auto& b = world.createObjectForLoad("B", nullptr);
    // Callbacks are held back until activateLoaded, so the label can be set in time for awake,
    // unlike with addComponent.
    static_cast<Recorder*>(world.addComponentForLoad(a, eng::typeInfoOf<Recorder>()))->label = "a";
    static_cast<Recorder*>(world.addComponentForLoad(b, eng::typeInfoOf<Early>()))->label = "b";
    // Every awake runs before any enable. Within each phase b comes first, because Early's order
    // of -10 outranks a's earlier place in the list.
    world.activateLoaded({&a, &b});
    EXPECT_EQ(take(), (Events{"b.awake", "a.awake", "b.enable", "a.enable"}));
    frame();
    // Each phase finishes for both components before the next begins: start, physics step, update,
    // late update.
    EXPECT_EQ(take(), (Events{"b.start", "a.start", "b.fixed", "a.fixed", "b.update", "a.update",
                              "b.late", "a.late"}));
}

TEST_F(Lifecycle, TableOfFrameSituations) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and receive the
        // world and both recorders as arguments.
        void (*act)(eng::World&, Recorder& a, Recorder& b);
        Events expected;  // events of the frame after the action
    };
    const Case cases[] = {
        {"disabled component gets no per-frame calls",
         [](eng::World&, Recorder& a, Recorder&) { a.setEnabled(false); },
         {"b.fixed", "b.update", "b.late"}},
        {"removal this frame: no further calls, disable then destroy at end of frame",
         [](eng::World& w, Recorder& a, Recorder&) { w.destroy(a.gameObject()); },
         {"b.fixed", "b.update", "b.late"}},
        {"deactivated object: disable, no calls",
         [](eng::World&, Recorder&, Recorder& b) { b.gameObject().setActive(false); },
         {"a.fixed", "a.update", "a.late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::World w;
        events.clear();
        auto& a = add(w.createObject("A"), "a");
        auto& b = add(w.createObject("B"), "b");
        // This first tick uses up the start calls, leaving only the regular per-frame events for
        // the tick under test.
        w.tick(1.0 / 60.0);
        events.clear();
        c.act(w, a, b);
        // Drops what the action itself recorded, such as the disable event fired by deactivating
        // an object.
        events.clear();
        w.tick(1.0 / 60.0);
        // The removal case also logs disable and destroy during this tick. They are filtered out
        // because the table compares per-frame calls only;
        // RemovalFiresDisableThenDestroyAtEndOfFrame checks their order.
        std::erase_if(events, [](const std::string& e) { return e.ends_with(".destroy") || e.ends_with(".disable"); });
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(Lifecycle, RemovalFiresDisableThenDestroyAtEndOfFrame) {
    auto& a = add(world.createObject("A"), "a");
    frame();
    take();
    world.destroy(a.gameObject());
    EXPECT_TRUE(take().empty());  // nothing happens until the end of the frame
    // A handle taken after destroy() is still valid, because the object lives on until the end of
    // the next tick.
    eng::Ref<eng::GameObject> ref(&a.gameObject());
    EXPECT_TRUE(ref);
    frame();
    // The log holds no fixed, update or late event, so an object marked for removal sits out the
    // whole frame that ends its life.
    EXPECT_EQ(take(), (Events{"a.disable", "a.destroy"}));
    EXPECT_FALSE(ref);
}

struct Spawner : eng::Component {
    eng::GameObject* made = nullptr;
    void update() override {
        // Without this guard a new object would be spawned every frame, and the second frame's
        // expected events would no longer match.
        if (made) return;
        made = &gameObject().world()->createObject("Spawned");
        auto* r = made->addComponent<Recorder>();
        r->label = "s";
    }
};

TEST_F(Lifecycle, ComponentCreatedDuringFrameStartsInTheNext) {
    eng::registerType<Spawner>("Spawner");
    world.createObject("Spawner").addComponent<Spawner>();
    frame();
    // Creation and enable happen inside the add (before the label is set); no start or update in the
    // frame it was made.
    EXPECT_EQ(take(), (Events{"?.awake", "?.enable"}));
    // The label was assigned after the add, so from this frame on the events carry "s" instead of
    // "?".
    frame();
    EXPECT_EQ(take(), (Events{"s.start", "s.fixed", "s.update", "s.late"}));
}

TEST_F(Lifecycle, InactiveAtLoadWakesAtFirstActivationAndParentActivationPropagates) {
    auto& parent = world.createObjectForLoad("P", nullptr);
    auto& child = world.createObjectForLoad("C", &parent.transform());
    static_cast<Recorder*>(world.addComponentForLoad(child, eng::typeInfoOf<Recorder>()))->label = "c";
    // Deactivating before activateLoaded postpones the child's awake as well, since a child counts
    // as active only while its parent is.
    parent.setActive(false);
    world.activateLoaded({&parent});
    EXPECT_TRUE(take().empty());
    parent.setActive(true);
    EXPECT_EQ(take(), (Events{"c.awake", "c.enable"}));
    parent.setActive(false);
    EXPECT_EQ(take(), (Events{"c.disable"}));
    // Deactivating the parent changes the child's effective state but leaves the child's own flag
    // set, so reactivating the parent can bring it back.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

TEST_F(Lifecycle, LookupsSeeOnlyActiveObjectsInCreationOrder) {
    auto& a = world.createObject("Enemy1");
    a.setTag("Enemy");
    auto& b = world.createObject("Enemy2");
    b.setTag("Enemy");
    auto& c = world.createObject("Enemy3");
    c.setTag("Enemy");
    b.setActive(false);
    std::vector<eng::GameObject*> found;
    world.findAllWithTag("Enemy", found);
    EXPECT_EQ(found, (std::vector<eng::GameObject*>{&a, &c}));
    EXPECT_EQ(world.findWithTag("Enemy"), &a);
    // A slash in the name passed to find() walks from parent to child, so "Enemy3/Leaf" means the
    // Leaf under Enemy3.
    auto& leaf = world.createObject("Leaf", &c.transform());
    EXPECT_EQ(world.find("Enemy3/Leaf"), &leaf);
    EXPECT_EQ(world.find("Enemy2"), nullptr);
}

TEST_F(Lifecycle, SpawnedCopyGetsCreationAndEnableInsideTheCall) {
    auto& original = world.createObject("Crate");
    add(original, "t");
    auto& child = world.createObject("Lid", &original.transform());
    add(child, "lid");
    take();
    // Copies the child along with the root. Both copies awake before either is enabled, whereas
    // separate add() calls would give awake, enable, awake, enable.
    eng::GameObject& copy = world.instantiate(original);
    EXPECT_EQ(take(), (Events{"?.awake", "?.awake", "?.enable", "?.enable"}));  // label is not a declared setting
    EXPECT_EQ(copy.name(), "Crate");
    ASSERT_EQ(copy.transform().childCount(), 1);
    EXPECT_EQ(copy.transform().child(0)->gameObject().name(), "Lid");
    EXPECT_NE(copy.getComponent<Recorder>(), original.getComponent<Recorder>());
}

TEST_F(Lifecycle, EmptyHandleCallLogsAndSkips) {
    eng::Ref<Recorder> ref(&add(world.createObject("A"), "a"));
    world.destroy(ref->gameObject());
    frame();
    // Capturing starts after the removal, so the count covers only the handle checks below: one
    // error from the member access and none from the truth test.
    eng::LogCapture capture;
    EXPECT_FALSE(ref);
    ref->label = "written into the stand-in";  // must not crash
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1);
}

TEST_F(Lifecycle, DestroyCallbackThatRemovesAnotherObjectIsHandled) {
    // Requests another removal from inside onDestroy, that is, while the world is already working
    // through its removals.
    struct Chain : eng::Component {
        eng::GameObject* next = nullptr;
        void onDestroy() override {
            if (next) gameObject().world()->destroy(*next);
        }
    };
    eng::registerType<Chain>("Chain");
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    a.addComponent<Chain>()->next = &b;
    eng::Ref<eng::GameObject> rb(&b);
    world.destroy(a);
    // One tick has to be enough for both: A's removal triggers B's, and B's handle must be empty
    // when the tick returns.
    frame();
    EXPECT_FALSE(rb);
}

TEST_F(Lifecycle, PhysicsStepsRunFromAccumulatedScaledTime) {
    add(world.createObject("A"), "a");
    eng::Time::setFixedDeltaTime(0.02f);
    frame();  // start
    take();
    auto fixedCount = [&] {
        // Matching the prefix also counts "a.fixed?", so steps are counted whatever delta time
        // they saw.
        return std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("a.fixed"); });
    };
    for (int i = 0; i < 60; ++i) frame();  // one second
    // 60 frames of 1/60 s make one second, and 1 / 0.02 gives 50 steps. The margin of one covers
    // time left in the accumulator and rounding.
    EXPECT_NEAR(fixedCount(), 50, 1);
    take();
    // At scale 0 frames still tick but add no game time, so no physics step may become due.
    eng::Time::setTimeScale(0);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(fixedCount(), 0);
    eng::Time::setTimeScale(1);
}

}  // namespace

namespace {

struct Remover : eng::Component {
    eng::Ref<eng::GameObject> victim;
    void update() override {
        // The handle turns null once the victim is gone, so later frames skip the call instead of
        // using a dead pointer.
        if (auto* v = victim.get()) gameObject().world()->destroy(*v);
    }
};

TEST_F(Lifecycle, ObjectRemovedDuringTheFrameGetsNoLaterCallsThatFrame) {
    eng::registerType<Remover>("Remover");
    // The killer is created before the victim, so its update runs first and can still cancel the
    // victim's update in the same frame.
    auto* killer = world.createObject("Killer").addComponent<Remover>();
    auto& victim = world.createObject("Victim");
    add(victim, "v");
    killer->victim = &victim;
    take();
    frame();
    // The victim started and ran its physics step, then was removed by an earlier update: no update or late.
    EXPECT_EQ(take(), (Events{"v.start", "v.fixed", "v.disable", "v.destroy"}));
}

TEST_F(Lifecycle, DelayedRemovalWaitsForGameTime) {
    auto& a = world.createObject("A");
    eng::Ref<eng::GameObject> ref(&a);
    world.destroy(a, 0.5f);
    // 29 frames are about 0.483 s, short of the 0.5 s delay, and 31 are about 0.517 s. Frame 30
    // falls right on the limit, where rounding could decide either way, so it is not checked.
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_TRUE(ref);
    for (int i = 0; i < 2; ++i) frame();
    EXPECT_FALSE(ref);
}

}  // namespace

namespace {

TEST(Handles, AReferenceKeptFromAnEarlierWorldNeverNamesAnObjectOfTheNextOne) {
    eng::Ref<Recorder> kept;
    {
        eng::World first;
        // The handle outlives this world, which is destroyed at the closing brace.
        kept = first.createObject("Old").addComponent<Recorder>();
    }
    eng::World second;
    auto* fresh = second.createObject("New").addComponent<Recorder>();  // takes the same slot
    EXPECT_EQ(kept.get(), nullptr);
    EXPECT_NE(fresh, nullptr);
}

}  // namespace
