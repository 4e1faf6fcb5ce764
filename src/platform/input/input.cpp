/*
 * Gives gameplay static access to the process's one input store and moves that store through the
 * frame. The Input calls hold nothing themselves and forward to inputState(). InputSystem applies
 * the queued events at frame start and clears the one-frame edges at frame end, so pressed and
 * released answers are there for reads between the two.
 */
#include "platform/input/input.h"

#include "platform/time/time.h"

namespace eng {
namespace {
bool validMouseButton(int button) { return button >= 0 && button < kMouseButtonCount; }
}  // namespace

// Built on first use, so code running during static initialisation can already reach it.
InputState& inputState() {
    static InputState state;
    return state;
}

// Unscaled time keeps axis smoothing at its own pace whatever the time scale.
void InputSystem::onFrameStart() { state_.beginFrame(clock().unscaledDeltaTime); }
void InputSystem::onFrameEnd() { state_.endFrame(); }

bool Input::getKey(KeyCode key) { return inputState().key(key); }
bool Input::getKeyDown(KeyCode key) { return inputState().keyDown(key); }
bool Input::getKeyUp(KeyCode key) { return inputState().keyUp(key); }

float Input::getAxis(std::string_view name) { return inputState().axis(name); }
float Input::getAxisRaw(std::string_view name) { return inputState().axisRaw(name); }
bool Input::getButton(std::string_view name) { return inputState().button(name); }
bool Input::getButtonDown(std::string_view name) { return inputState().buttonDown(name); }
bool Input::getButtonUp(std::string_view name) { return inputState().buttonUp(name); }

// The range test comes first, so mouseButtonKey never gets a number outside the known buttons;
// such a number reads as not held.
bool Input::getMouseButton(int button) { return validMouseButton(button) && getKey(mouseButtonKey(button)); }
bool Input::getMouseButtonDown(int button) { return validMouseButton(button) && getKeyDown(mouseButtonKey(button)); }
bool Input::getMouseButtonUp(int button) { return validMouseButton(button) && getKeyUp(mouseButtonKey(button)); }
Vec2 Input::mousePosition() { return inputState().mousePosition(); }
Vec2 Input::mouseDelta() { return inputState().mouseDelta(); }
Vec2 Input::mouseScrollDelta() { return inputState().scrollDelta(); }

int Input::gamepadCount() { return inputState().gamepadCount(); }
bool Input::getGamepadButton(GamepadButton button) { return inputState().gamepadButton(button); }
float Input::getGamepadAxis(GamepadAxis axis) { return inputState().gamepadAxis(axis); }

int Input::touchCount() { return inputState().touchCount(); }
Touch Input::getTouch(int index) { return inputState().touch(index); }

}  // namespace eng
