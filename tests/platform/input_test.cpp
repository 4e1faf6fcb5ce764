/*
 * Checks how raw input events turn into the keys, buttons, axes, touches and pointer events that
 * game code reads. Events are queued, take effect when a frame begins, and their one-frame flags
 * are cleared when it ends, so the tests keep to the order end, queue, begin. Most use an input
 * state of their own, set up from a small JSON text. Later parts feed the settings parser bad
 * entries, and run the process-wide input state through a world's frame loop, which is why that
 * test resets it before and after.
 */
#include "platform/input/input.h"

#include "platform/core/log.h"
#include "platform/core/touch_screen.h"
#include "platform/scene/world.h"
#include "platform/scene/type_info.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

namespace {

using eng::InputEvent;
using eng::KeyCode;
using eng::TouchPhase;
using eng::Vec2;

// Chosen for easy steps: a sensitivity of 3 moves a key axis by 0.3 a frame, and a gravity of 2
// brings it back by 0.2.
constexpr float kDt = 0.1f;

// Horizontal has snap and a gravity of its own for the step table, and Slow has a dead zone wider
// than one step of 0.3. Fire1 mixes a mouse button with a key, as both are listed under "keys".
constexpr const char* kConfig = R"({
  "axes": [
    {"name": "Horizontal", "positive": ["D", "RightArrow"], "negative": ["A"], "gravity": 2, "sensitivity": 3, "snap": true},
    {"name": "Slow", "positive": ["W"], "sensitivity": 3, "dead": 0.5},
    {"name": "Mouse X", "source": "MouseX", "sensitivity": 0.1},
    {"name": "Mouse Y", "source": "MouseY", "sensitivity": 0.1, "invert": true}
  ],
  "buttons": [
    {"name": "Fire1", "keys": ["Mouse0", "LeftControl"]},
    {"name": "Jump", "keys": ["Space"]}
  ]
})";

class InputStateTest : public testing::Test {
protected:
    InputStateTest() { state.configure(eng::parseInputConfig(kConfig, "test")); }

    // Queues the events and starts a frame; the previous frame (if any) is ended first.
    void frame(std::initializer_list<InputEvent> events = {}) {
        // The old frame must end before the new one begins, or its press and release flags would
        // still be set when the test reads them.
        if (started) state.endFrame();
        for (const InputEvent& e : events) state.queue(e);
        state.beginFrame(kDt);
        started = true;
    }
    static InputEvent press(KeyCode k) { return eng::KeyEvent{k, true}; }
    static InputEvent release(KeyCode k) { return eng::KeyEvent{k, false}; }
    // Device and finger together identify a touch; the finger number alone may repeat on another
    // device.
    static InputEvent touch(int64_t device, int64_t finger, eng::TouchAction action, Vec2 at) {
        return eng::TouchEvent{device, finger, action, at};
    }

    eng::LogCapture log;
    eng::InputState state;
    bool started = false;
};

TEST_F(InputStateTest, KeyAndButtonFlagsLastExactlyOneFrame) {
    frame({press(KeyCode::Space)});
    EXPECT_TRUE(state.key(KeyCode::Space));
    EXPECT_TRUE(state.keyDown(KeyCode::Space));
    EXPECT_TRUE(state.buttonDown("Jump"));
    frame({press(KeyCode::Space)});  // key repeat: no second press
    EXPECT_TRUE(state.button("Jump"));
    EXPECT_FALSE(state.keyDown(KeyCode::Space));
    EXPECT_FALSE(state.buttonDown("Jump"));
    frame({release(KeyCode::Space)});
    EXPECT_FALSE(state.key(KeyCode::Space));
    EXPECT_TRUE(state.keyUp(KeyCode::Space));
    EXPECT_TRUE(state.buttonUp("Jump"));
    frame();
    EXPECT_FALSE(state.keyUp(KeyCode::Space));
    EXPECT_FALSE(state.buttonUp("Jump"));
}

// A tap shorter than a frame must not get lost: the button already reads as up, yet both edges are
// reported in that frame.
TEST_F(InputStateTest, PressAndReleaseInOneFrameRaiseBothFlags) {
    frame({press(KeyCode::Space), release(KeyCode::Space)});
    EXPECT_FALSE(state.button("Jump"));
    EXPECT_TRUE(state.buttonDown("Jump"));
    EXPECT_TRUE(state.buttonUp("Jump"));
    frame();
    EXPECT_FALSE(state.buttonDown("Jump") || state.buttonUp("Jump"));
}

TEST_F(InputStateTest, ButtonIsHeldWhileAnyOfItsSourcesIs) {
    // Three sources go down together, the last being a scripted press by button name, which counts
    // as a holder beside the keys.
    frame({press(KeyCode::Mouse0), press(KeyCode::LeftControl), eng::ButtonEvent{"Fire1", true}});
    EXPECT_TRUE(state.buttonDown("Fire1"));
    // With both keys up the button stays down, and no release edge may appear until the last
    // holder lets go.
    frame({release(KeyCode::Mouse0), release(KeyCode::LeftControl)});
    EXPECT_TRUE(state.button("Fire1")) << "the scripted press still holds it";
    EXPECT_FALSE(state.buttonUp("Fire1"));
    frame({eng::ButtonEvent{"Fire1", false}});
    EXPECT_TRUE(state.buttonUp("Fire1"));
    EXPECT_FALSE(state.button("Fire1"));
}

TEST_F(InputStateTest, KeyAxisRisesWithSensitivityFallsWithGravityAndSnaps) {
    struct Step {
        std::vector<InputEvent> events;
        float value;
        float raw;
    };
    // The fourth step would reach 1.2 and is held at 1. Releasing gives 1 - 0.2 = 0.8, then 0.6.
    // Pressing A snaps to 0 and moves to -0.3; without the snap it would be 0.6 - 0.3 = 0.3. With
    // both directions held the target is 0, so -0.3 + 0.2 = -0.1.
    const std::vector<Step> steps = {
        {{press(KeyCode::D)}, 0.3f, 1},
        {{}, 0.6f, 1},
        {{}, 0.9f, 1},
        {{}, 1.0f, 1},  // never past 1
        {{release(KeyCode::D)}, 0.8f, 0},
        {{}, 0.6f, 0},
        {{press(KeyCode::A)}, -0.3f, -1},  // snap: jumps to 0 before heading for -1
        {{press(KeyCode::RightArrow)}, -0.1f, 0},  // both directions: falls back by gravity
    };
    // Repeats what frame() does, because the events of a step are in a vector and frame() takes an
    // initializer list.
    for (size_t i = 0; i < steps.size(); ++i) {
        if (started) state.endFrame();
        for (const InputEvent& e : steps[i].events) state.queue(e);
        state.beginFrame(kDt);
        started = true;
        EXPECT_NEAR(state.axis("Horizontal"), steps[i].value, 1e-5f) << "step " << i;
        EXPECT_EQ(state.axisRaw("Horizontal"), steps[i].raw) << "step " << i;
    }
}

TEST_F(InputStateTest, AxisInsideDeadZoneReadsZeroButRawDoesNot) {
    frame({press(KeyCode::W)});
    // The first step is 0.3, below the dead zone of 0.5. The second is 0.6 and is returned as it
    // is: a key's dead zone only hides small values and does not rescale the rest as a pad stick's
    // does.
    EXPECT_EQ(state.axis("Slow"), 0.0f);
    EXPECT_EQ(state.axisRaw("Slow"), 1.0f);
    frame();
    EXPECT_NEAR(state.axis("Slow"), 0.6f, 1e-5f);
}

TEST_F(InputStateTest, ScriptedAxisValueHoldsUntilChanged) {
    // The scripted value beats the held key and skips smoothing, in the raw reading as well. The
    // empty frame after it shows that it lasts without being sent again.
    frame({eng::AxisEvent{"Horizontal", 0.25f}, press(KeyCode::D)});
    frame();
    EXPECT_EQ(state.axis("Horizontal"), 0.25f);
    EXPECT_EQ(state.axisRaw("Horizontal"), 0.25f);
    frame({eng::AxisEvent{"Horizontal", -1.0f}});
    EXPECT_EQ(state.axis("Horizontal"), -1.0f);
}

TEST_F(InputStateTest, MouseAxesAreTheFramesMovementTimesSensitivity) {
    // The second field of both events is left empty, so the movement comes from the positions: 10
    // and then 40 on x add up to 50 from the start at (0, 0). Times 0.1 that gives 5.
    frame({eng::MouseMoveEvent{{10, 10}, std::nullopt}, eng::MouseMoveEvent{{50, 30}, std::nullopt}});
    EXPECT_EQ(state.mousePosition(), Vec2(50, 30));
    EXPECT_EQ(state.mouseDelta(), Vec2(50, 30));
    EXPECT_NEAR(state.axis("Mouse X"), 5.0f, 1e-5f);
    EXPECT_NEAR(state.axis("Mouse Y"), -3.0f, 1e-5f);  // inverted
    frame();
    EXPECT_EQ(state.mouseDelta(), Vec2(0, 0));
    EXPECT_EQ(state.axis("Mouse X"), 0.0f);
}

// On a touch screen the first finger is the mouse (position, movement, mouse axes), not a second finger,
// and it clicks no mouse button; elsewhere touches leave the mouse alone.
TEST_F(InputStateTest, OnATouchScreenThePrimaryTouchMovesTheMouse) {
    using eng::TouchAction;
    for (const bool touchScreen : {true, false}) {
        // This setting holds for the whole process, so the test puts it back at the end for the
        // tests that follow.
        eng::setTouchScreenRequested(touchScreen);
        // Drops the touches and the mouse position of the pass before. The configured axes survive
        // a reset, as Mouse X still reads its value below.
        state.reset();
        frame({touch(1, 7, TouchAction::Down, {10, 10}), touch(1, 8, TouchAction::Down, {300, 300})});
        frame({touch(1, 7, TouchAction::Move, {30, 20}), touch(1, 8, TouchAction::Move, {200, 300})});
        // Finger 7 moves by 20 on x, which times 0.1 gives 2. Finger 8 moves by -100 in the same
        // frame and must not show in the mouse at all.
        const Vec2 expected = touchScreen ? Vec2(30, 20) : Vec2(0, 0);
        EXPECT_EQ(state.mousePosition(), expected) << "touch screen " << touchScreen;
        EXPECT_NEAR(state.axis("Mouse X"), touchScreen ? 2.0f : 0.0f, 1e-5f);
        EXPECT_FALSE(state.key(KeyCode::Mouse0));
    }
    eng::setTouchScreenRequested(false);
}

TEST_F(InputStateTest, TouchesAreKeyedByDeviceAndFinger) {
    using eng::TouchAction;
    frame({touch(1, 7, TouchAction::Down, {10, 10}), touch(2, 7, TouchAction::Down, {90, 90})});
    ASSERT_EQ(state.touchCount(), 2);
    // Game code sees small ids given out from 0, not the device's own finger number, which is 7
    // for both touches here.
    EXPECT_EQ(state.touch(0).fingerId, 0);
    EXPECT_EQ(state.touch(1).fingerId, 1);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Began);

    frame({touch(2, 7, TouchAction::Move, {95, 80})});
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(state.touch(1).phase, TouchPhase::Moved);
    // The delta is the movement in this frame: 95 - 90 and 80 - 90.
    EXPECT_EQ(state.touch(1).deltaPosition, Vec2(5, -10));

    // The lifted touch can still be read for this one frame, with the position of the lift.
    frame({touch(1, 7, TouchAction::Up, {12, 10})});
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(state.touch(0).position, Vec2(12, 10));

    // The ended touch is gone; a new finger takes the smallest free id while the other keeps its own.
    frame({touch(1, 8, TouchAction::Down, {40, 40})});
    ASSERT_EQ(state.touchCount(), 2);
    // The older touch has moved up to index 0 but keeps id 1, so an index must not be used to
    // follow a finger across frames.
    EXPECT_EQ(state.touch(0).fingerId, 1);
    EXPECT_EQ(state.touch(0).deltaPosition, Vec2(0, 0));
    EXPECT_EQ(state.touch(1).fingerId, 0);
    EXPECT_EQ(state.touch(1).phase, TouchPhase::Began);
}

TEST_F(InputStateTest, TouchLiftedInTheFrameItBeganEndsInTheNextFrame) {
    using eng::TouchAction;
    // Both events come in one frame, but a touch has only one phase at a time. Began is shown
    // first and the end is held back a frame, so code that waits for Began never misses a short
    // touch.
    frame({touch(0, 3, TouchAction::Down, {5, 5}), touch(0, 3, TouchAction::Cancel, {6, 5})});
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Canceled);
    frame();
    EXPECT_EQ(state.touchCount(), 0);
}

TEST_F(InputStateTest, UnknownNamesReadNothingAndAreReportedOncePerName) {
    frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(state.axis("Throttle"), 0.0f);
        EXPECT_FALSE(state.buttonDown("Throttle"));
        EXPECT_FALSE(state.button("Fire9"));
    }
    frame({eng::ButtonEvent{"Fire9", true}});
    // Axis and button names are tracked apart, so Throttle is reported twice and Fire9 once, three
    // in all. Neither the repeated reads nor the queued Fire9 event adds another.
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 3);
    EXPECT_EQ(log.countContaining("Input axis \"Throttle\" is not set up"), 1);
    EXPECT_EQ(log.countContaining("Input button \"Throttle\" is not set up"), 1);
    EXPECT_EQ(log.countContaining("Input button \"Fire9\" is not set up"), 1);
    EXPECT_EQ(state.touch(0).fingerId, 0);  // out of range: a default touch and one more line
    EXPECT_TRUE(log.contains("Touch index 0 is out of range"));
}

// All three callbacks write to one list, so the order between kinds of event can be checked as
// well.
struct PointerLog : eng::PointerListener {
    std::vector<eng::PointerEvent> events;
    void onPointerDown(const eng::PointerEvent& e) override { events.push_back(e); }
    void onPointerDrag(const eng::PointerEvent& e) override { events.push_back(e); }
    void onPointerUp(const eng::PointerEvent& e) override { events.push_back(e); }
};

TEST_F(InputStateTest, PointerEventsCarryTheMouseButtonOrFingerId) {
    using eng::PointerPhase;
    PointerLog pointers;
    // The listener is registered by reference and must be removed before it goes out of scope.
    state.addPointerListener(pointers);
    frame({eng::MouseMoveEvent{{10, 20}, std::nullopt}, press(KeyCode::Mouse1),
           eng::MouseMoveEvent{{15, 20}, std::nullopt}, release(KeyCode::Mouse1),
           touch(0, 4, eng::TouchAction::Down, {1, 2})});
    state.removePointerListener(pointers);
    // Pressed after the removal, so the count of 4 below also proves that the listener hears
    // nothing more.
    frame({press(KeyCode::Mouse0)});

    ASSERT_EQ(pointers.events.size(), 4u);
    const auto expect = [&](size_t i, int id, PointerPhase phase, Vec2 at, Vec2 delta) {
        EXPECT_EQ(pointers.events[i].pointerId, id) << i;
        EXPECT_EQ(pointers.events[i].phase, phase) << i;
        EXPECT_EQ(pointers.events[i].position, at) << i;
        EXPECT_EQ(pointers.events[i].delta, delta) << i;
    };
    // The second mouse button is pointer -2 and the touch is pointer 0, its small id and not the
    // device's finger 4. The first move brings no event because no button is down yet. The drag
    // carries 15 - 10 = 5 as its delta.
    expect(0, -2, PointerPhase::Down, {10, 20}, {0, 0});
    expect(1, -2, PointerPhase::Drag, {15, 20}, {5, 0});
    expect(2, -2, PointerPhase::Up, {15, 20}, {0, 0});
    expect(3, 0, PointerPhase::Down, {1, 2}, {0, 0});
}

struct ConfigCase {
    const char* json;
    const char* message;
};
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.json; }

class InputConfigErrors : public testing::TestWithParam<ConfigCase> {};

// Each bad entry is reported with one line and left out; the good entry beside it still loads.
TEST_P(InputConfigErrors, BadEntryIsReportedAndSkipped) {
    eng::LogCapture log;
    // The good entry comes first, which makes the bad one number 2 in messages that have no name
    // to go by.
    const std::string json = std::string(R"({"axes": [{"name": "Good"}, )") + GetParam().json + "]}";
    const eng::InputConfig config = eng::parseInputConfig(json, "input.json");
    // One line exactly, so a bad entry may not set off follow-up messages.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(GetParam().message)) << (log.lines().empty() ? "" : log.lines()[0].text);
    ASSERT_FALSE(config.axes.empty());
    EXPECT_EQ(config.axes[0].name, "Good");
}

// The messages here are parts of the logged line, so some rows leave out the axis name. In the row
// that repeats "Good" the earlier definition stays and the later one is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, InputConfigErrors,
    testing::Values(ConfigCase{R"({"gravity": 1})", "axis #2: needs a \"name\" text"},
                    ConfigCase{R"({"name": "H", "gravity": -1})", "axis \"H\": \"gravity\" must be a number of 0 or more"},
                    ConfigCase{R"({"name": "H", "snap": 1})", "\"snap\" must be true or false"},
                    ConfigCase{R"({"name": "H", "source": "Joystick"})", "\"source\" must be one of"},
                    ConfigCase{R"({"name": "Good"})", "axis \"Good\": is defined twice"},
                    ConfigCase{R"({"name": "H", "positive": ["Spacebar"]})", "unknown key \"Spacebar\" left out"},
                    ConfigCase{R"({"name": "H", "sensitivty": 3})", "unknown member \"sensitivty\""},
                    ConfigCase{R"(7)", "axis #2 must be an object"}));

// Through the world's frame loop: a press read in update is seen in exactly one frame.
struct PressCounter : eng::Component {
    // downs counts the frames with a press edge and held the frames with the key down; only
    // together do they tell a single press from a repeated one.
    int downs = 0;
    int held = 0;
    void update() override {
        downs += eng::Input::getKeyDown(KeyCode::Return) ? 1 : 0;
        held += eng::Input::getKey(KeyCode::Return) ? 1 : 0;
    }
};

TEST(InputSystem, AppliesEventsAtFrameStartAndClearsFlagsAtFrameEnd) {
    eng::registerType<PressCounter>("InputTestPressCounter");
    // This state is shared by the whole process, so anything left by other tests must go first.
    eng::inputState().reset();
    eng::World world;
    eng::InputSystem input;
    world.addSystem(input);
    auto* counter = world.createObject("Counter").addComponent<PressCounter>();
    eng::inputState().queue(eng::KeyEvent{KeyCode::Return, true});
    EXPECT_FALSE(eng::Input::getKey(KeyCode::Return)) << "queued events wait for the frame start";
    // The key is never released, so it is held in all 3 frames but has a press edge only in the
    // first.
    for (int i = 0; i < 3; ++i) world.tick(1.0 / 60);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->held, 3);
    // Read after the last tick, when the frame has ended and its flags are gone.
    EXPECT_FALSE(eng::Input::getKeyDown(KeyCode::Return));
    // input is declared after world and so is destroyed first; it has to be taken out while both
    // still exist.
    world.removeSystem(input);
    // Return is still held at this point and would otherwise be seen by later tests.
    eng::inputState().reset();
}

}  // namespace
