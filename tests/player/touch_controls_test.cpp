// The movement joystick and the look fields, driven by fingers on the screen of ControlsScene.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "controls_scene.h"
#include "platform/core/log.h"

namespace {

using eng::TouchAction;
using game::VX_INPUT_SYSTEM::VXInput;

// The background spans (100..300, 100..300); its knob travels 0.45 of its 200-pixel size.
struct StickCase {
    // `down` and `dragTo` are screen pixels, `vector` is the stick value with the vertical drag in
    // z, and `knob` is the image's offset in pixels from its resting place.
    const char* name;
    eng::Vec2 down;
    eng::Vec2 dragTo;
    eng::Vec3 vector;
    eng::Vec2 knob;
};
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

// One over the square root of two: a full diagonal push is cut to length 1, which leaves this much
// on each axis.
constexpr float kDiag = 0.70710678f;

class JoystickValues : public testing::TestWithParam<StickCase> {};

// Presses, drags and releases one finger, with a frame after each event. The offset from the
// centre is divided by half the background's size: a drag to (200, 150) is 50 below the centre, 50
// / 100 gives -0.5, and the knob moves -0.5 * 90 = -45.
TEST_P(JoystickValues, MapTheBackgroundToUnitRangeAndStopTheKnobAtTheRim) {
    const StickCase& c = GetParam();
    test::ControlsScene scene;
    scene.build(true);
    scene.frame();
    scene.touch(0, TouchAction::Down, c.down);
    scene.frame();
    scene.touch(0, TouchAction::Move, c.dragTo);
    scene.frame();

    const eng::Vec3 v = scene.joystick->InputVector();
    EXPECT_NEAR(v.x, c.vector.x, 1e-4f);
    EXPECT_EQ(v.y, 0);
    EXPECT_NEAR(v.z, c.vector.z, 1e-4f);
    const eng::Vec2 knob = scene.joystick->JoystickImage->getComponent<eng::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(knob.x, c.knob.x, 1e-3f);
    EXPECT_NEAR(knob.y, c.knob.y, 1e-3f);
    // The hub must pass the stick on unchanged, x as the horizontal and z as the vertical axis.
    EXPECT_NEAR(VXInput::GetAxis(VXInput::Axis::MoveHorizontal), c.vector.x, 1e-4f);
    EXPECT_NEAR(VXInput::GetAxis(VXInput::Axis::MoveVertical), c.vector.z, 1e-4f);

    // The finger lifts at the drag point, not at the centre, so the zeros below must come from the
    // release itself.
    scene.touch(0, TouchAction::Up, c.dragTo);
    scene.frame();
    EXPECT_FALSE(scene.joystick->IsPressed);
    EXPECT_EQ(scene.joystick->InputVector().x, 0);
    EXPECT_EQ(scene.joystick->JoystickImage->getComponent<eng::RectTransform>()->anchoredPosition.x, 0);
}

// The last case drags 400 pixels from the centre, four times the half size; the value is held at 1
// and the knob at 90. The corner case shows that the limit is a circle: (1, 1) becomes (0.707,
// 0.707) instead of staying at full value on both axes.
INSTANTIATE_TEST_SUITE_P(
    EdgesAndCentre, JoystickValues,
    testing::Values(StickCase{"Centre", {200, 200}, {200, 200}, {0, 0, 0}, {0, 0}},
                    StickCase{"RightEdge", {200, 200}, {300, 200}, {1, 0, 0}, {90, 0}},
                    StickCase{"TopEdge", {200, 200}, {200, 300}, {0, 0, 1}, {0, 90}},
                    StickCase{"LeftEdge", {200, 200}, {100, 200}, {-1, 0, 0}, {-90, 0}},
                    StickCase{"UpperRightCorner", {200, 200}, {300, 300}, {kDiag, 0, kDiag}, {90 * kDiag, 90 * kDiag}},
                    StickCase{"HalfwayDown", {200, 200}, {200, 150}, {0, 0, -0.5f}, {0, -45}},
                    StickCase{"FarBeyondTheRim", {200, 200}, {600, 200}, {1, 0, 0}, {90, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Dividing by a size of zero would give infinity or NaN and spread into the movement axes. The
// touch still counts as a press, but the vector stays at zero.
TEST(Joystick, ZeroSizeBackgroundIgnoresTheTouchWithOneWarning) {
    eng::LogCapture log;
    test::ControlsScene scene;
    scene.build(true);
    scene.joystick->BackgroundImage->getComponent<eng::RectTransform>()->sizeDelta = {0, 0};
    scene.frame();
    eng::PointerEventData event;
    event.position = {150, 150};
    // The events go straight to the joystick, without relying on the pointer finding a rectangle
    // that has no area. Both the press and the drag meet the zero size, yet only one warning may
    // be logged.
    scene.joystick->onPointerDown(event);
    scene.joystick->onDrag(event);
    scene.frame();
    const eng::Vec3 v = scene.joystick->InputVector();
    EXPECT_TRUE(scene.joystick->IsPressed);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.z, 0);
    EXPECT_FALSE(std::isnan(VXInput::GetAxis(VXInput::Axis::MoveHorizontal)));
    EXPECT_EQ(log.countContaining("has no size; touches on it are ignored"), 1);
}

TEST(Joystick, KeyboardAxisCountsTwiceWhileTheStickRests) {
    test::ControlsScene scene;
    scene.build(false);
    // 0.3 is doubled to 0.6; 0.7 would become 1.4 and is clamped to 1.
    for (const auto& [held, expected] : {std::pair{0.3f, 0.6f}, std::pair{0.7f, 1.0f}}) {
        scene.queue(eng::AxisEvent{"Horizontal", held});
        scene.frame();
        EXPECT_NEAR(VXInput::GetAxis(VXInput::Axis::MoveHorizontal), expected, 1e-5f) << "axis at " << held;
    }
}

// Move thumb on the joystick, look finger on the look field, shot finger on the shot button.
TEST(LookFields, FollowTheirOwnFingersWhenAnotherFingerIsLifted) {
    test::ControlsScene scene;
    scene.build(true);
    scene.frame();
    const eng::Vec2 shot = scene.buttonCentre("ShotButton");
    scene.touch(0, TouchAction::Down, {200, 200});
    scene.touch(1, TouchAction::Down, {900, 200});
    scene.touch(2, TouchAction::Down, shot);
    scene.frame();

    scene.touch(1, TouchAction::Move, {950, 200});
    scene.frame();
    EXPECT_NEAR(VXInput::GetAxis(VXInput::Axis::RotateHorizontal), 10, 1e-4f) << "50 pixels / 5";
    EXPECT_NEAR(VXInput::GetAxis(VXInput::Axis::RotateVertical), 0, 1e-4f);

    // The other two fingers stay down. A field that looked its finger up by place in the list of
    // touches would now read a different finger and take the distance between the two as a huge
    // drag.
    scene.touch(0, TouchAction::Up, {200, 200});  // the move thumb lets go
    scene.frame();
    // The second frame catches a jump that shows up only after the lifted touch has gone.
    scene.frame();
    EXPECT_NEAR(VXInput::GetAxis(VXInput::Axis::RotateHorizontal), 0, 1e-4f) << "the camera must not whip round";
    EXPECT_NEAR(VXInput::GetAxis(VXInput::Axis::RotateVertical), 0, 1e-4f);

    // The look finger moves by (10, 10) from its last place at (950, 200), which gives (2, 2)
    // after the division by 5. The shot finger's 25 pixels upwards add 5, so the axes read 2 and
    // 7.
    scene.touch(1, TouchAction::Move, {960, 210});
    scene.touch(2, TouchAction::Move, shot + eng::Vec2{0, 25});
    scene.frame();
    EXPECT_NEAR(VXInput::GetAxis(VXInput::Axis::RotateHorizontal), 2, 1e-4f) << "both fields add their deltas";
    EXPECT_NEAR(VXInput::GetAxis(VXInput::Axis::RotateVertical), 7, 1e-4f);
}

TEST(LookFields, FollowTheMouseOnlyWhenNoFingerIsDown) {
    test::ControlsScene scene;
    scene.build(true);
    scene.frame();
    // The pointer is brought over the look field before the button goes down, so this first move
    // isn't part of the drag. The later 30 pixels give 30 / 5 = 6.
    scene.queue(eng::MouseMoveEvent{{900, 300}, std::nullopt});
    scene.frame();
    scene.key(eng::KeyCode::Mouse0, true);
    scene.frame();
    scene.queue(eng::MouseMoveEvent{{930, 300}, std::nullopt});
    scene.frame();
    EXPECT_NEAR(VXInput::GetAxis(VXInput::Axis::RotateHorizontal), 6, 1e-4f);

    scene.touch(0, TouchAction::Down, {200, 200});  // a finger on the joystick: the mouse no longer counts
    scene.frame();
    // The mouse button is still held, so these 60 pixels would read as 12 if the mouse were still
    // followed.
    scene.queue(eng::MouseMoveEvent{{990, 300}, std::nullopt});
    scene.frame();
    EXPECT_NEAR(VXInput::GetAxis(VXInput::Axis::RotateHorizontal), 0, 1e-4f);
}

}  // namespace
