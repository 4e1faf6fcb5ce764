#pragma once
// The engine-side input store. Backends (the SDL window, the headless script) queue events at any
// time; `beginFrame` applies them in order at the start of the frame and `endFrame` clears the
// pressed-this-frame and released-this-frame flags and drops ended touches, so every flag is seen in
// exactly one frame. Gameplay reads it through the `Input` facade (input.h).
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/gamepad.h"
#include "platform/input/input_config.h"
#include "platform/input/key_code.h"
#include "platform/input/pointer.h"
#include "platform/math/vec.h"

namespace eng {

// Mouse buttons are the keys Mouse0..Mouse2.
struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool pressed = true;
};
// Presses or releases a virtual button directly, whatever its keys do (scripts).
struct ButtonEvent {
    std::string name;
    bool pressed = true;
};
// Holds an axis at a value until the next AxisEvent for it (scripts).
struct AxisEvent {
    std::string name;
    float value = 0;
};
// Screen pixels, origin bottom-left. Without a delta the movement is the change of position.
struct MouseMoveEvent {
    Vec2 position;
    std::optional<Vec2> delta;
};
struct MouseScrollEvent {
    Vec2 amount;  // wheel steps; y > 0 scrolls up
};
enum class TouchAction { Down, Move, Up, Cancel };
// A finger is identified by its device and its finger number on that device.
struct TouchEvent {
    int64_t device = 0;
    int64_t finger = 0;
    TouchAction action = TouchAction::Down;
    Vec2 position;
};
// Gamepads are told apart by an id of the backend's choosing. A pad is connected by its connect event or
// by the first button or axis event that names it; disconnecting it releases its buttons and centres its
// axes at once.
struct GamepadConnectEvent {
    int64_t pad = 0;
    bool connected = true;
};
struct GamepadButtonEvent {
    int64_t pad = 0;
    GamepadButton button = GamepadButton::A;
    bool pressed = true;
};
// Sticks -1..1 (+Y up), triggers 0..1; out-of-range values are clamped.
struct GamepadAxisEvent {
    int64_t pad = 0;
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0;
};
using InputEvent = std::variant<KeyEvent, ButtonEvent, AxisEvent, MouseMoveEvent, MouseScrollEvent, TouchEvent,
                                GamepadConnectEvent, GamepadButtonEvent, GamepadAxisEvent>;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Who reads: the game, or the developer overlay, which sees the mouse and keys it has taken from the game.
enum class InputReader { Game, Overlay };

struct Touch {
    // The smallest number no other current touch uses, kept for the touch's life (as phones number them).
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    InputState();

    // Replaces the axes and buttons; axis values restart from 0.
    void configure(InputConfig config);
    void queue(InputEvent event);
    // `dt` is the unscaled frame time: key axes keep moving while the game is paused.
    void beginFrame(float dt);
    void endFrame();
    // Everything released with no flags raised, queued events dropped.
    void reset();

    // While the developer overlay wants the mouse (it is over one of its windows) or the keyboard (one of
    // them has focus), the game gets none of it: mouse buttons, movement, wheel and the UI's pointer
    // events, or the other keys, read as idle, and the named buttons and axes they drive let go. A pointer
    // already down when the mouse is taken still gets its drags and its up.
    void setOverlayCapture(bool mouse, bool keyboard);

    bool key(KeyCode key, InputReader reader = InputReader::Game) const;
    bool keyDown(KeyCode key, InputReader reader = InputReader::Game) const;
    bool keyUp(KeyCode key, InputReader reader = InputReader::Game) const;

    // Unknown names log one warning line (once per name) and read 0 / false.
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;

    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseDelta(InputReader reader = InputReader::Game) const;
    Vec2 scrollDelta(InputReader reader = InputReader::Game) const;

    // Over every connected pad: a button is held on any of them; an axis reads the pad pushing furthest.
    int gamepadCount() const { return static_cast<int>(pads_.size()); }
    bool gamepadButton(GamepadButton button) const;
    float gamepadAxis(GamepadAxis axis) const;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // An index outside 0..touchCount()-1 logs an error line and gives a default touch.
    Touch touch(int index) const;

    void addPointerListener(PointerListener& listener);
    void removePointerListener(PointerListener& listener);

private:
    struct Edges {
        bool held = false, down = false, up = false;
        // Raises the edge flags on a change; a press and a release in one frame leave both raised.
        void set(bool nowHeld);
    };
    struct ButtonState {
        ButtonDef def;
        Edges edges;
        bool scripted = false;
    };
    struct AxisState {
        AxisDef def;
        float value = 0;
        float raw = 0;
        std::optional<float> held;
        bool fromStick = false;  // the last value came from a gamepad
    };
    struct Pad {
        int64_t id = 0;
        std::array<float, kGamepadAxisCount> axes{};
        std::array<bool, kGamepadButtonCount> buttons{};
    };
    struct TouchSlot {
        int64_t device = 0;
        int64_t finger = 0;
        Touch touch;
        Vec2 framePosition;  // where it was when the frame began
        // A touch lifted in the frame it began ends in the next frame, so the Began phase is never lost.
        std::optional<TouchPhase> deferredEnd;
    };

    void apply(const KeyEvent& e);
    void apply(const ButtonEvent& e);
    void apply(const AxisEvent& e);
    void apply(const MouseMoveEvent& e);
    void apply(const MouseScrollEvent& e);
    void apply(const TouchEvent& e);
    void apply(const GamepadConnectEvent& e);
    void apply(const GamepadButtonEvent& e);
    void apply(const GamepadAxisEvent& e);
    Pad& pad(int64_t id);
    void refreshGamepadButtons();
    void refresh(ButtonState& button);
    void updateAxis(AxisState& axis, float dt) const;
    // Keys as the game sees them (the overlay's captures left out).
    bool anyHeld(const std::vector<KeyCode>& keys) const;
    bool hiddenFromGame(KeyCode key) const;
    TouchSlot* liveTouch(int64_t device, int64_t finger);
    int freeFingerId() const;
    void sendPointer(int pointerId, PointerPhase phase, Vec2 position, Vec2 delta);
    void followWithMouse(const Touch& touch, Vec2 delta);

    const AxisState* findAxis(std::string_view name) const;
    const ButtonState* findButton(std::string_view name) const;
    AxisState* findAxis(std::string_view name);
    ButtonState* findButton(std::string_view name);

    std::vector<InputEvent> queue_;
    std::vector<Edges> keys_;
    std::vector<ButtonState> buttons_;
    std::vector<AxisState> axes_;
    std::vector<TouchSlot> touches_;
    std::vector<Pad> pads_;
    Vec2 mousePosition_;
    Vec2 mouseDelta_;
    Vec2 scrollDelta_;
    std::vector<PointerListener*> listeners_;
    bool overlayHasMouse_ = false;
    bool overlayHasKeyboard_ = false;
    std::array<bool, kMouseButtonCount> mousePointerDown_{};  // its down went to the listeners
    mutable std::set<std::string, std::less<>> reportedAxes_;
    mutable std::set<std::string, std::less<>> reportedButtons_;
};

}  // namespace eng
