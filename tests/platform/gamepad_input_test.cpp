// Gamepads in the input layer: sticks and triggers through named axes with their dead zone, pad buttons
// through named buttons, connecting and disconnecting, the settings entries and the script lines.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

#include "platform/app/script.h"
#include "platform/core/log.h"
#include "platform/input/input_state.h"

namespace {

using eng::GamepadAxis;
using eng::GamepadAxisEvent;
using eng::GamepadButton;
using eng::GamepadButtonEvent;
using eng::InputEvent;
using eng::KeyCode;

// The default frame length is part of the expected numbers: a pad stick on a mouse axis is scaled
// by it, so changing it changes the Look rows in the table further down.
constexpr float kDt = 0.1f;

// Horizontal and Steer both read LeftX, so one stick event moves both and only their settings
// differ. Look carries two sensitivities, one for the mouse and one for the stick. "A" names a key
// in the Horizontal entry and a pad button in the Jump entry; the member it stands under decides
// which.
constexpr const char* kConfig = R"({
  "axes": [
    {"name": "Horizontal", "positive": ["D"], "negative": ["A"], "gamepadAxis": "LeftX", "gamepadDead": 0.2},
    {"name": "Vertical", "gamepadAxis": "LeftY", "gamepadDead": 0.2, "invert": true},
    {"name": "Steer", "gamepadAxis": "LeftX", "gamepadDead": 0.2, "gamepadSensitivity": 2},
    {"name": "Look", "source": "MouseX", "sensitivity": 0.1, "gamepadAxis": "RightX", "gamepadDead": 0.5,
     "gamepadSensitivity": 30},
    {"name": "Throttle", "gamepadAxis": "RightTrigger", "gamepadDead": 0}
  ],
  "buttons": [
    {"name": "Jump", "keys": ["Space", "X"], "gamepadButtons": ["A"]},
    {"name": "Fire1", "gamepadButtons": ["RightTrigger"]}
  ]
})";

class GamepadInput : public testing::Test {
protected:
    // The members are built before this body runs, so the log capture already exists when the
    // settings are parsed.
    GamepadInput() { state.configure(eng::parseInputConfig(kConfig, "test")); }

    // Ends the previous frame, queues the events and begins the next one, and leaves that frame
    // open so that the test can read its press and release edges. The first call has no frame to
    // end.
    void frame(std::initializer_list<InputEvent> events = {}, float dt = kDt) {
        if (started) state.endFrame();
        for (const InputEvent& e : events) state.queue(e);
        state.beginFrame(dt);
        started = true;
    }
    // Tests that give no pad id all speak for the same pad, and none of them sends a connect event
    // first.
    static InputEvent axis(GamepadAxis a, float v, int64_t pad = 7) { return GamepadAxisEvent{pad, a, v}; }
    static InputEvent button(GamepadButton b, bool pressed, int64_t pad = 7) {
        return GamepadButtonEvent{pad, b, pressed};
    }

    eng::LogCapture log;
    eng::InputState state;
    bool started = false;
};

struct StickCase {
    const char* axisName;
    GamepadAxis stick;
    float value;
    float expected;  // getAxis and getAxisRaw alike
};
// GoogleTest finds this by argument lookup and uses it to name the failing row.
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.axisName << " at " << c.value; }

class GamepadStick : public GamepadInput, public testing::WithParamInterface<StickCase> {};

// Each row gets a fresh fixture and a single frame, so the expected value must be there in the
// very first frame: a stick is not smoothed as a key is.
TEST_P(GamepadStick, ReadsThroughTheNamedAxisWithItsDeadZoneCutOut) {
    const StickCase& c = GetParam();
    frame({axis(c.stick, c.value)});
    EXPECT_NEAR(state.axis(c.axisName), c.expected, 1e-5f);
    EXPECT_NEAR(state.axisRaw(c.axisName), c.expected, 1e-5f);
}

// The dead zone is cut out first and the other factors follow. Steer at 0.6 gives (0.6 - 0.2) /
// 0.8 = 0.5, times 2 is 1.0. Look at 0.75 gives (0.75 - 0.5) / 0.5 = 0.5, times 30 times 0.1 s is
// 1.5.
INSTANTIATE_TEST_SUITE_P(Table, GamepadStick, testing::Values(
    StickCase{"Horizontal", GamepadAxis::LeftX, 0.15f, 0.0f},     // inside the dead zone
    StickCase{"Horizontal", GamepadAxis::LeftX, 0.6f, 0.5f},      // rescaled: (0.6 - 0.2) / 0.8
    StickCase{"Horizontal", GamepadAxis::LeftX, -1.0f, -1.0f},    // still reaches the end
    StickCase{"Horizontal", GamepadAxis::LeftX, -3.0f, -1.0f},    // out of range is clamped
    StickCase{"Horizontal", GamepadAxis::RightX, 1.0f, 0.0f},     // another stick
    StickCase{"Vertical", GamepadAxis::LeftY, 0.6f, -0.5f},       // inverted
    StickCase{"Steer", GamepadAxis::LeftX, 0.6f, 1.0f},           // times its stick sensitivity
    StickCase{"Look", GamepadAxis::RightX, 0.75f, 1.5f},          // a mouse axis: 0.5 at 30 per second, 0.1 s
    StickCase{"Look", GamepadAxis::RightX, -1.0f, -3.0f},         // not times the mouse's own sensitivity
    StickCase{"Throttle", GamepadAxis::RightTrigger, 0.3f, 0.3f},
    StickCase{"Throttle", GamepadAxis::RightTrigger, -0.5f, 0.0f}  // triggers do not go below 0
));

TEST_F(GamepadInput, HeldKeyWinsOverTheStickAndALetGoStickCentresAtOnce) {
    // The two pull in opposite directions. A raw value of exactly 1 shows that the key replaces
    // the stick; a sum would give 0.
    frame({axis(GamepadAxis::LeftX, -1.0f), eng::KeyEvent{KeyCode::D, true}});
    EXPECT_GT(state.axis("Horizontal"), 0.0f);  // the key's smoothed value, rising toward +1
    EXPECT_EQ(state.axisRaw("Horizontal"), 1.0f);
    // No new stick event is sent here: the -1 from the frame before is still held and takes over
    // as soon as the key is up.
    frame({eng::KeyEvent{KeyCode::D, false}});
    EXPECT_EQ(state.axis("Horizontal"), -1.0f);
    frame({axis(GamepadAxis::LeftX, 0.0f)});
    EXPECT_EQ(state.axis("Horizontal"), 0.0f);  // no gravity tail as after a key
}

// A mouse axis gives per-frame amounts, so a held stick must turn the view as far in a second at any rate.
TEST_F(GamepadInput, AStickOnAMouseAxisTurnsAsFarPerSecondAtAnyFrameRate) {
    // At 20 frames per second each frame adds 30 * 0.05 = 1.5, and 20 of them make 30. The
    // tolerance is wider than elsewhere because up to 144 rounded floats are added up.
    for (const int framesPerSecond : {20, 60, 144}) {
        float turned = 0;
        for (int i = 0; i < framesPerSecond; ++i) {
            frame({axis(GamepadAxis::RightX, 1.0f)}, 1.0f / static_cast<float>(framesPerSecond));
            turned += state.axis("Look");
        }
        EXPECT_NEAR(turned, 30.0f, 1e-3f) << framesPerSecond << " frames per second";
    }
}

TEST_F(GamepadInput, PadButtonsAndTriggersDriveNamedButtonsWithEdges) {
    frame({button(GamepadButton::A, true)});
    EXPECT_TRUE(state.buttonDown("Jump"));
    // The key press is queued ahead of the pad release, so Jump has a holder at every point of the
    // frame and no release edge may appear.
    frame({eng::KeyEvent{KeyCode::X, true}, button(GamepadButton::A, false)});
    EXPECT_TRUE(state.button("Jump"));  // the X key still holds it (the key named X is a key)
    EXPECT_FALSE(state.buttonUp("Jump"));

    // An axis event alone drives the button named RightTrigger. The test only fixes that the press
    // point lies above 0.4 and no higher than 0.9.
    frame({axis(GamepadAxis::RightTrigger, 0.4f)});
    EXPECT_FALSE(state.button("Fire1"));
    frame({axis(GamepadAxis::RightTrigger, 0.9f)});
    EXPECT_TRUE(state.buttonDown("Fire1"));
    frame({axis(GamepadAxis::RightTrigger, 0.1f)});
    EXPECT_TRUE(state.buttonUp("Fire1"));
}

TEST_F(GamepadInput, PadsMergeAndADisconnectReleasesOnlyThatPad) {
    // Pad 2 never announces itself, yet its input makes it count. On LeftX, pad 1 gives (0.6 -
    // 0.2) / 0.8 = 0.5 and pad 2 gives -1; the larger magnitude wins, they are not added.
    frame({eng::GamepadConnectEvent{1, true}, button(GamepadButton::A, true, 1), button(GamepadButton::A, true, 2),
           axis(GamepadAxis::LeftX, 0.6f, 1), axis(GamepadAxis::LeftX, -1.0f, 2)});
    EXPECT_EQ(state.gamepadCount(), 2);
    EXPECT_EQ(state.axis("Horizontal"), -1.0f);  // the pad pushing furthest
    // Pad 2 sends no release and no centring event. Its held A and its stick must go with it,
    // while pad 1 keeps Jump down.
    frame({eng::GamepadConnectEvent{2, false}});
    EXPECT_EQ(state.gamepadCount(), 1);
    EXPECT_TRUE(state.button("Jump"));
    EXPECT_NEAR(state.axis("Horizontal"), 0.5f, 1e-5f);
    // Losing the last holder counts as a normal release, so code waiting for the up edge still
    // gets it.
    frame({eng::GamepadConnectEvent{1, false}});
    EXPECT_EQ(state.gamepadCount(), 0);
    EXPECT_TRUE(state.buttonUp("Jump"));
    EXPECT_EQ(state.axis("Horizontal"), 0.0f);
}

// An unknown axis name drops the whole entry, so Steer is gone, while an unknown button name drops
// only itself and Jump stays with A.
TEST(GamepadSettings, UnknownNamesAreReportedAndLeftOutOrSkipTheEntry) {
    eng::LogCapture log;
    const eng::InputConfig config = eng::parseInputConfig(R"({
      "axes": [{"name": "Steer", "gamepadAxis": "LeftZ"}, {"name": "Turn", "gamepadAxis": "RightX"}],
      "buttons": [{"name": "Jump", "gamepadButtons": ["A", "Triangle"]}]
    })", "pad.json");
    ASSERT_EQ(config.axes.size(), 1u);
    EXPECT_EQ(config.axes[0].name, "Turn");
    EXPECT_EQ(config.axes[0].gamepadAxis, GamepadAxis::RightX);
    // The entry gives no dead zone, so this is the default.
    EXPECT_EQ(config.axes[0].gamepadDead, 0.2f);
    ASSERT_EQ(config.buttons.size(), 1u);
    EXPECT_EQ(config.buttons[0].gamepadButtons, std::vector<GamepadButton>{GamepadButton::A});
    EXPECT_TRUE(log.contains("axis \"Steer\": \"gamepadAxis\" must be one of"));
    EXPECT_TRUE(log.contains("unknown gamepad button \"Triangle\" left out"));
}

TEST(GamepadScript, LinesPlayPadZeroAndBadNamesAreSkipped) {
    eng::LogCapture log;
    const auto events = eng::parseScript(
        "{\"frame\": 1, \"gamepadButtonDown\": \"A\"}\n"
        "{\"frame\": 2, \"gamepadAxis\": \"LeftY\", \"value\": -0.5}\n"
        "{\"frame\": 3, \"gamepadButtonUp\": \"Circle\"}\n"
        "{\"frame\": 4, \"gamepadConnected\": false}\n",
        "pad.jsonl");
    ASSERT_EQ(events.size(), 3u);
    // An event holds a variant inside a variant. The outer get throws if the action is no input
    // event; the inner get_if returns null on another kind, which the assertion catches before the
    // pointer is used.
    const auto* press = std::get_if<GamepadButtonEvent>(&std::get<InputEvent>(events[0].action));
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->button, GamepadButton::A);
    EXPECT_TRUE(press->pressed);
    const auto* stick = std::get_if<GamepadAxisEvent>(&std::get<InputEvent>(events[1].action));
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->axis, GamepadAxis::LeftY);
    EXPECT_EQ(stick->value, -0.5f);
    const auto* unplug = std::get_if<eng::GamepadConnectEvent>(&std::get<InputEvent>(events[2].action));
    ASSERT_NE(unplug, nullptr);
    EXPECT_FALSE(unplug->connected);
    EXPECT_TRUE(log.contains("line 3: unknown gamepad button \"Circle\"; skipped"));
}

}  // namespace
