/*
 * Translates SDL's window, keyboard, mouse, touch and gamepad events into the engine's own.
 * `configureWindowInput` sets the hints and starts gamepad support; `pumpWindowEvents` then
 * empties SDL's queue on each call, passes input on to InputState and returns window matters as
 * flags for the caller to act on. Pointer positions, mouse motion and stick axes are turned from
 * SDL's downward y to an upward one on the way.
 */
#include "platform/window/sdl_events.h"

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/core/cursor.h"
#include "platform/core/log.h"
#include "platform/debug/debug_lines.h"
#include "platform/input/input_state.h"

namespace eng {

namespace {

// Scancodes name a key's physical place, not its label, so bindings keep their position on other
// layouts: on an AZERTY keyboard the key marked A arrives as Q. The ranges rely on KeyCode
// numbering its letters, digits 1 to 9 and function keys in the same unbroken order as SDL; for
// example, SDL's 3 is two past its 1 and becomes Alpha1 + 2.
KeyCode keyFromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, so it falls outside the digit range above and needs its own case.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // Android's back button
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_INSERT: return KeyCode::Insert;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_END: return KeyCode::End;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_MINUS: return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
        case SDL_SCANCODE_COMMA: return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD: return KeyCode::Period;
        case SDL_SCANCODE_SLASH: return KeyCode::Slash;
        case SDL_SCANCODE_GRAVE: return KeyCode::Backquote;
        // The event loop queues nothing for None.
        default: return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, while here right is 1 and middle 2, so the
// numbers cannot just be shifted. Other buttons, such as the side ones, give -1 and are dropped by
// the caller.
int mouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// A button with no counterpart here gives an empty optional, and the event loop then queues
// nothing.
std::optional<GamepadButton> gamepadButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: return std::nullopt;
    }
}

// SDL's stick Y grows downward; ours upward, like the "Vertical" keys.
std::optional<GamepadAxisEvent> gamepadAxisFromSdl(const SDL_ControllerAxisEvent& e) {
    // SDL's sticks report -32768 to 32767, so a full push gives 1 one way and just past -1 the
    // other; triggers report 0 to 32767 and so give 0 to 1.
    const float v = static_cast<float>(e.value) / 32767.0f;
    switch (e.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxisEvent{e.which, GamepadAxis::LeftX, v};
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxisEvent{e.which, GamepadAxis::LeftY, -v};
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxisEvent{e.which, GamepadAxis::RightX, v};
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxisEvent{e.which, GamepadAxis::RightY, -v};
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxisEvent{e.which, GamepadAxis::LeftTrigger, v};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxisEvent{e.which, GamepadAxis::RightTrigger, v};
        default: return std::nullopt;
    }
}

// A pad is opened when SDL reports it (also for pads present at start) and known by its instance id after.
void openGamepad(InputState& input, int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    // A pad that fails to open is only logged: no connect event is queued for it.
    if (!pad) {
        log::warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    // The device index is good only for opening, since indices shift as pads come and go; the
    // instance id stays with this connection and is what later button and axis events carry.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL may have no name for a pad and return null, which must not reach the string.
    const char* name = SDL_GameControllerName(pad);
    log::info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
    input.queue(GamepadConnectEvent{id, true});
}

void closeGamepad(InputState& input, SDL_JoystickID id) {
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(id)) {
        const char* name = SDL_GameControllerName(pad);
        // The name is used before the close, which ends the life of the pad's handle.
        log::info(std::string("Gamepad disconnected: ") + (name ? name : "unnamed"));
        SDL_GameControllerClose(pad);
    }
    // Queued even when no open pad has this id, so the disconnect is reported either way.
    input.queue(GamepadConnectEvent{id, false});
}

// The game's cursor wishes, passed on to SDL when they change.
void applyCursor() {
    // These start at SDL's own defaults, relative mode off and cursor shown, so the first call
    // does nothing unless the game wants something else. They follow only what is applied here; a
    // mode changed elsewhere through SDL would go unnoticed.
    static bool appliedLocked = false, appliedVisible = true;
    const bool locked = cursorLocked(), visible = cursorVisible();
    if (locked != appliedLocked) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    if (visible != appliedVisible) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    appliedLocked = locked;
    appliedVisible = visible;
}

}  // namespace

void configureWindowInput() {
    // SDL can mimic a mouse from touches and touches from a mouse. Both are turned off, or a
    // single tap could come in twice, once as a finger and once as a button.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The game's own back handling (menus, the quit prompt) reads the back button as Escape.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL returns 0 on success. A failure costs only the gamepads, and the other input carries on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::warning(std::string("Gamepads are not available: ") + SDL_GetError());
}

WindowRequests pumpWindowEvents(InputState& input, int screenWidth, int screenHeight) {
    // Goes first so that a cursor mode the game has asked for is in force before events are read.
    applyCursor();
    WindowRequests requests;
    const float h = static_cast<float>(screenHeight);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: requests.quit = true; break;
            // The app can leave and return between two calls; both flags are then set, with
            // nothing to tell their order.
            case SDL_APP_WILLENTERBACKGROUND: requests.enteredBackground = true; break;
            case SDL_APP_DIDENTERFOREGROUND: requests.returnedToForeground = true; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key sends repeated key-downs; dropping them leaves one down and one up
                // for each press.
                if (e.key.repeat) break;
                const KeyCode key = keyFromScancode(e.key.keysym.scancode);
                // Only the key-down counts, so a press toggles once; F11 is still queued for the
                // game like other keys.
                if (key == KeyCode::F11 && e.type == SDL_KEYDOWN) requests.toggleFullscreen = true;
                if (key != KeyCode::None) input.queue(KeyEvent{key, e.type == SDL_KEYDOWN});
                break;
            }
            case SDL_MOUSEMOTION:
                // Mouse events made from touches carry this id, and the finger events below
                // already report those touches.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // With a height of 720, a y of 20 from the top becomes 700 from the bottom. The
                // relative motion is a difference, so it only changes sign: 5 pixels up come as -5
                // and leave as 5.
                input.queue(MouseMoveEvent{{static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)},
                                           Vec2{static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)}});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int b = mouseButtonFromSdl(e.button.button);
                // Mouse buttons travel as key events, under the key that stands for the button.
                if (b >= 0) input.queue(KeyEvent{mouseButtonKey(b), e.type == SDL_MOUSEBUTTONDOWN});
                break;
            }
            case SDL_MOUSEWHEEL:
                // SDL counts wheel y as positive away from the user, so unlike the positions it is
                // not flipped.
                input.queue(MouseScrollEvent{{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger coordinates are normalised to the window; ids are only unique per touch device.
                const TouchAction action = e.type == SDL_FINGERDOWN   ? TouchAction::Down
                                           : e.type == SDL_FINGERUP ? TouchAction::Up
                                                                    : TouchAction::Move;
                // In a 1280 x 720 window a finger at (0.25, 0.1) lands at (320, 648).
                const Vec2 at{e.tfinger.x * static_cast<float>(screenWidth), (1.0f - e.tfinger.y) * h};
                input.queue(TouchEvent{static_cast<int64_t>(e.tfinger.touchId), static_cast<int64_t>(e.tfinger.fingerId),
                                       action, at});
                break;
            }
            // `which` is a device index in this event but an instance id in the removal below, so
            // the two handlers cannot share their argument.
            case SDL_CONTROLLERDEVICEADDED: openGamepad(input, e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: closeGamepad(input, e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const auto button = gamepadButtonFromSdl(e.cbutton.button))
                    input.queue(GamepadButtonEvent{e.cbutton.which, *button, e.type == SDL_CONTROLLERBUTTONDOWN});
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (const auto axis = gamepadAxisFromSdl(e.caxis)) input.queue(*axis);
                break;
            // Text arrives as UTF-8 with layout and Shift already applied, which the key events do
            // not offer; it goes to the debug module, not to `input`.
            case SDL_TEXTINPUT: debug::addTypedText(e.text.text); break;
            default: break;
        }
    }
    return requests;
}

}  // namespace eng
