// The input hub: one-frame flags from keys and on-screen buttons, which source counts in which mode,
// and on-screen controls missing from the scene.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controls_scene.h"
#include "platform/core/log.h"

namespace {

using eng::KeyCode;
using eng::TouchAction;
using game::VX_INPUT_SYSTEM::VXInput;
using Buttons = VXInput::Buttons;

// A press through one source; `seen` says whether the action should notice it at all.
struct FlagCase {
    // Becomes the test's suffix through the name lambda below, so it must be unique within the
    // suite and hold only letters, digits or underscores, as gtest requires.
    const char* name;
    bool mobile;
    Buttons action;
    KeyCode key;              // pressed when not None
    // Null in the key cases; `press` reads it only when `key` is None.
    const char* buttonName;   // touched when `key` is None
    bool seen;
};
// gtest finds this by argument-dependent lookup and prints the case's name on failure instead of
// the struct's raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

struct Flags {
    bool held, down, up;
    bool operator==(const Flags&) const = default;
};
void PrintTo(const Flags& f, std::ostream* os) { *os << "held " << f.held << " down " << f.down << " up " << f.up; }

// The three queries are made with no frame in between, so they describe the same frame.
Flags flags(Buttons b) { return {VXInput::GetButton(b), VXInput::GetButtonDown(b), VXInput::GetButtonUp(b)}; }

class InputHubFlags : public testing::TestWithParam<FlagCase> {
protected:
    // Drives the one source the case names. A touch goes down and up with the same finger, 0, so
    // the release ends the touch that the press began.
    void press(bool pressed) {
        const FlagCase& c = GetParam();
        if (c.key != KeyCode::None) {
            scene.key(c.key, pressed);
        } else {
            // The centre is looked up at the moment of the call, so a frame must have laid the
            // controls out before this runs.
            scene.touch(0, pressed ? TouchAction::Down : TouchAction::Up, scene.buttonCentre(c.buttonName));
        }
    }
    test::ControlsScene scene;
};

TEST_P(InputHubFlags, PressedAndReleasedShowForExactlyOneFrame) {
    const FlagCase& c = GetParam();
    scene.build(c.mobile);
    scene.frame();  // lays the controls out
    const Flags none{false, false, false};
    // For a source that does not count in the mode, the expectation becomes all false in each
    // checked frame: {true, true, false} turns into {false, false, false}. An ignored source may
    // not leak even a single down or up flag.
    const auto seenAs = [&](Flags f) { return c.seen ? f : none; };

    press(true);
    scene.frame();
    EXPECT_EQ(flags(c.action), seenAs({true, true, false})) << "frame of the press";
    // No input is sent before this frame: `down` has to clear by itself while `held` stays.
    scene.frame();
    EXPECT_EQ(flags(c.action), seenAs({true, false, false})) << "held";
    press(false);
    scene.frame();
    EXPECT_EQ(flags(c.action), seenAs({false, false, true})) << "frame of the release";
    // One more frame without input shows that `up` clears by itself too.
    scene.frame();
    EXPECT_EQ(flags(c.action), none) << "after the release";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, InputHubFlags,
    testing::Values(
        FlagCase{"JumpKeyInKeyboardMode", false, Buttons::JumpButton, KeyCode::Space, nullptr, true},
        FlagCase{"JumpKeyInTouchMode", true, Buttons::JumpButton, KeyCode::Space, nullptr, true},
        FlagCase{"JumpButtonInKeyboardMode", false, Buttons::JumpButton, KeyCode::None, "JumpButton", true},
        FlagCase{"ReloadButtonInTouchMode", true, Buttons::ReloadButton, KeyCode::None, "ReloadButton", true},
        FlagCase{"RightRunButtonCountsAsRun", true, Buttons::RunButton, KeyCode::None, "RightRunButton", true},
        FlagCase{"ShotButtonInTouchMode", true, Buttons::ShotButton, KeyCode::None, "ShotButton", true},
        FlagCase{"ShotButtonIgnoredInKeyboardMode", false, Buttons::ShotButton, KeyCode::None, "ShotButton", false},
        FlagCase{"Fire1KeyInKeyboardMode", false, Buttons::ShotButton, KeyCode::LeftControl, nullptr, true},
        FlagCase{"Fire1KeyIgnoredInTouchMode", true, Buttons::ShotButton, KeyCode::LeftControl, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputHub, TouchAimIsHeldOnlyInTheFrameOfThePressAndBrakeHoldsJump) {
    test::ControlsScene scene;
    scene.build(true);
    scene.frame();
    scene.touch(0, TouchAction::Down, scene.buttonCentre("AimingButton"));
    // A second finger, so that both controls are down at the same time.
    scene.touch(1, TouchAction::Down, scene.buttonCentre("BrakeButton"));
    scene.frame();
    EXPECT_TRUE(VXInput::GetButton(Buttons::AmingButton));
    EXPECT_TRUE(VXInput::GetButton(Buttons::JumpButton));
    // Neither finger was lifted, so the difference between the two buttons comes from the hub and
    // not from the input.
    scene.frame();
    EXPECT_FALSE(VXInput::GetButton(Buttons::AmingButton)) << "still held, but aiming is a tap in touch mode";
    EXPECT_TRUE(VXInput::GetButton(Buttons::JumpButton)) << "the brake holds jump for as long as it is held";
}

TEST(InputHub, ArrowButtonsOverrideTheAxesWithBackAndLeftWinning) {
    test::ControlsScene scene;
    scene.build(true);
    scene.frame();
    int finger = 0;
    // Fingers 0 to 3 hold all four arrows together. If opposite arrows cancelled out, both axes
    // would read 0; exactly -1 on each shows that one of the pair takes over completely.
    for (const char* name : {"ForwardButton", "BackButton", "RightButton", "LeftButton"})
        scene.touch(finger++, TouchAction::Down, scene.buttonCentre(name));
    scene.frame();
    EXPECT_EQ(VXInput::GetAxis(VXInput::Axis::MoveVertical), -1);
    EXPECT_EQ(VXInput::GetAxis(VXInput::Axis::MoveHorizontal), -1);
}

TEST(InputHub, ValuesOutsideTheEnumerationsGiveZeroAndFalse) {
    test::ControlsScene scene;
    scene.build(false);
    // Set straight on the hub with no frame afterwards, so no update recomputes them. With a
    // non-zero axis and a pressed button in place, a bad value that fell through to one of these
    // entries would show up as 1 or true.
    scene.hub->MoveHorizontal = 1;
    scene.hub->PressedJump = true;
    EXPECT_EQ(VXInput::GetAxis(static_cast<VXInput::Axis>(4)), 0);
    EXPECT_EQ(VXInput::GetAxis(static_cast<VXInput::Axis>(-1)), 0);
    EXPECT_FALSE(VXInput::GetButton(static_cast<Buttons>(11)));
    EXPECT_FALSE(VXInput::GetButtonDown(static_cast<Buttons>(-1)));
}

TEST(InputHub, MissingNamedControlWarnsOnceAndIsNeverPressed) {
    // Declared before the scene, so it captures warnings from the build as well as from later
    // frames.
    eng::LogCapture log;
    test::ControlsScene scene;
    scene.build(true, {"RollButton"});
    scene.frame();
    scene.key(KeyCode::LeftAlt, true);  // the "Roll" key still works
    scene.frame();
    // An extra frame gives a repeated warning the chance to appear; the count below must still be
    // 1.
    scene.frame();
    EXPECT_TRUE(VXInput::GetButton(Buttons::RollButton));
    EXPECT_EQ(log.countContaining("\"RollButton\""), 1);
    EXPECT_TRUE(log.contains("VXInputSystem: no on-screen button named \"RollButton\" in the scene; it counts as never pressed"));
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1) << "every other control was found";
}

}  // namespace
