/*
 * Registers four input component types under string names with selected fields, then sets where
 * two of them run in the frame. Touchfield takes the lower order number and so runs before
 * VXInputSystem, which combines the controls' state for its consumers.
 */
#include "player/player_types.h"

#include "platform/scene/type_info.h"
#include "player/button_virtual.h"
#include "player/joystick_virtual.h"
#include "player/touchfield.h"
#include "player/vx_input_system.h"

namespace game {

// Execution order: the look fields sample their finger, then the hub merges everything, before any
// consumer's per-frame step.
constexpr int kTouchfieldOrder = -200;
// Must stay above kTouchfieldOrder: with -200 and -100 the look fields run first. Swapped, the hub
// would merge look distances sampled a frame earlier.
constexpr int kInputHubOrder = -100;

void registerPlayerTypes() {
    // Buttons and joysticks set no order, so nothing here fixes when they run relative to the hub.
    eng::registerType<ButtonVirtual>("ButtonVirtual")
        .field<&ButtonVirtual::IsPressed>("IsPressed")
        .field<&ButtonVirtual::IsPressedVisual>("IsPressedVisual")
        .field<&ButtonVirtual::IsPressedDown>("IsPressedDown")
        .field<&ButtonVirtual::IsPressedUp>("IsPressedUp");
    // The compiler checks the member pointer but not the string, so renaming a member leaves its
    // registered name unchanged.
    eng::registerType<JoystickVirtual>("JoystickVirtual")
        .field<&JoystickVirtual::JoystickMaxDistance>("JoystickMaxDistance")
        .field<&JoystickVirtual::BackgroundImage>("BackgroundImage")
        .field<&JoystickVirtual::JoystickImage>("JoystickImage")
        .field<&JoystickVirtual::_inputVector>("_inputVector")
        .field<&JoystickVirtual::IsPressed>("IsPressed");
    eng::registerType<Touchfield>("Touchfield")
        .field<&Touchfield::TouchDistance>("TouchDistance")
        .field<&Touchfield::PointerOld>("PointerOld")
        .field<&Touchfield::PointerId>("PointerId")
        .field<&Touchfield::Pressed>("Pressed")
        .order(kTouchfieldOrder);
    eng::registerType<VXInputSystem>("VXInputSystem")
        .field<&VXInputSystem::MoveHorizontal>("MoveHorizontal")
        .field<&VXInputSystem::MoveVertical>("MoveVertical")
        .field<&VXInputSystem::RotateHorizontal>("RotateHorizontal")
        .field<&VXInputSystem::RotateVertical>("RotateVertical")
        .field<&VXInputSystem::PressedShooting>("PressedShooting")
        .field<&VXInputSystem::PressedJump>("PressedJump")
        .field<&VXInputSystem::PressedJumpDown>("PressedJumpDown")
        .field<&VXInputSystem::PressedRun>("PressedRun")
        .order(kInputHubOrder);
}

}  // namespace game
