#pragma once
// What gameplay reads of the player's input: keys, the named axes and buttons of the input settings,
// the mouse and the touches. Values change only at the start of a frame; pressed-this-frame and
// released-this-frame answers hold for exactly that frame.
#include <string_view>

#include "platform/input/input_state.h"
#include "platform/input/key_code.h"
#include "platform/scene/engine_system.h"

namespace eng {

class Input {
public:
    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);

    // Named axes and buttons from the input settings; an unknown name logs one warning line (once per
    // name) and reads 0 / false.
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);  // key axes: -1, 0 or 1 with no smoothing
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);

    // Buttons 0 (left), 1 (right), 2 (middle); positions in screen pixels, origin bottom-left.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseDelta();
    static Vec2 mouseScrollDelta();

    // Connected gamepads, and their buttons and axes merged over every pad (see input_state.h); gameplay
    // normally reads them through the named axes and buttons instead.
    static int gamepadCount();
    static bool getGamepadButton(GamepadButton button);
    static float getGamepadAxis(GamepadAxis axis);

    static int touchCount();
    static Touch getTouch(int index);
};

// The one input store of the process, fed by the window backend or the headless script.
InputState& inputState();

// Applies the queued events at the start of every frame and clears the one-frame flags at its end.
class InputSystem : public EngineSystem {
public:
    explicit InputSystem(InputState& state = inputState()) : state_(state) {}
    int priority() const override { return -1000; }  // before every other frame-start system
    void onFrameStart() override;
    void onFrameEnd() override;

private:
    InputState& state_;
};

}  // namespace eng
