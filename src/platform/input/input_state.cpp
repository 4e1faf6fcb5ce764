/*
 * Keeps the state of keys, named axes and buttons, mouse, touches and gamepads, and advances it
 * once a frame from queued events. queue() only stores; beginFrame() applies the batch in order,
 * settles the touch phases and then updates the axes, which therefore see the frame's finished
 * keys, sticks and mouse movement. endFrame() drops the edges, the finished touches and the summed
 * movement, so it has to come after the frame's reads. Pointer listeners are called while the
 * events are being applied, before the axes have moved.
 */
#include "platform/input/input_state.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/touch_screen.h"
#include "platform/math/mathf.h"

namespace eng {
namespace {

size_t keyIndex(KeyCode key) { return static_cast<size_t>(key); }
// Both ends are excluded, since None and Count stand for no key; this keeps them from being used
// as an index into keys_.
bool validKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

// Searches by exact name. A miss is logged only the first time for each name, because gameplay may
// ask for the same one every frame.
template <class State>
const State* findReported(const std::vector<State>& list, std::string_view name,
                          std::set<std::string, std::less<>>& reported, const char* kind) {
    for (const State& s : list)
        if (s.def.name == name) return &s;
    if (reported.insert(std::string(name)).second)
        log::warning(std::string("Input ") + kind + " \"" + std::string(name) + "\" is not set up");
    return nullptr;
}

}  // namespace

// The edges add up until endFrame clears them. A key pressed and released in one batch ends with
// held false but down and up both true, so a quick tap is not lost.
void InputState::Edges::set(bool nowHeld) {
    if (nowHeld && !held) down = true;
    if (!nowHeld && held) up = true;
    held = nowHeld;
}

InputState::InputState() : keys_(static_cast<size_t>(kKeyCodeCount)) {}

// Clearing the reported names lets one that is still missing from the new configuration warn
// again.
void InputState::configure(InputConfig config) {
    axes_.clear();
    buttons_.clear();
    reportedAxes_.clear();
    reportedButtons_.clear();
    for (AxisDef& def : config.axes) axes_.push_back({std::move(def)});
    for (ButtonDef& def : config.buttons) buttons_.push_back({std::move(def)});
    // Sets held directly instead of through Edges::set, so a key already down does not count as a
    // fresh press of the new button.
    for (ButtonState& b : buttons_) b.edges.held = anyHeld(b.def.keys);
}

void InputState::queue(InputEvent event) { queue_.push_back(std::move(event)); }

// Returns to no input but keeps the configuration, the listeners and the reported names. Held keys
// and buttons are dropped without an up edge, and no listener is called.
void InputState::reset() {
    queue_.clear();
    overlayHasMouse_ = overlayHasKeyboard_ = false;
    mousePointerDown_ = {};
    std::fill(keys_.begin(), keys_.end(), Edges{});
    for (ButtonState& b : buttons_) b.edges = {}, b.scripted = false;
    for (AxisState& a : axes_) a.value = a.raw = 0, a.held.reset();
    touches_.clear();
    pads_.clear();
    mousePosition_ = mouseDelta_ = scrollDelta_ = {};
}

void InputState::beginFrame(float dt) {
    for (TouchSlot& t : touches_) {
        // Remembered before the events run, so the delta covers the whole frame: moves from x 10
        // to 14 and on to 20 give 10, not 6.
        t.framePosition = t.touch.position;
        // An end held back in the last frame shows now; any other finger counts as resting until
        // this frame's events say otherwise.
        t.touch.phase = t.deferredEnd.value_or(TouchPhase::Stationary);
        t.deferredEnd.reset();
    }
    // Events queued while applying (a listener feeding input back) wait for the next frame.
    std::vector<InputEvent> events;
    events.swap(queue_);
    for (const InputEvent& e : events) std::visit([this](const auto& ev) { apply(ev); }, e);
    for (TouchSlot& t : touches_) {
        // A touch that began this frame keeps its Began phase and a zero delta even if it has
        // moved since. One that is ending gets its delta but keeps its ending phase.
        if (t.touch.phase == TouchPhase::Began) continue;
        t.touch.deltaPosition = t.touch.position - t.framePosition;
        if (t.touch.phase == TouchPhase::Stationary && t.touch.deltaPosition != Vec2::zero())
            t.touch.phase = TouchPhase::Moved;
    }
    for (AxisState& a : axes_) updateAxis(a, dt);
}

void InputState::endFrame() {
    for (Edges& k : keys_) k.down = k.up = false;
    for (ButtonState& b : buttons_) b.edges.down = b.edges.up = false;
    // Finished touches stay until here so that gameplay can read their last phase during the
    // frame. A touch with a deferred end is still Began and survives into the next frame.
    std::erase_if(touches_, [](const TouchSlot& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    mouseDelta_ = scrollDelta_ = {};
}

void InputState::setOverlayCapture(bool mouse, bool keyboard) {
    if (mouse == overlayHasMouse_ && keyboard == overlayHasKeyboard_) return;
    overlayHasMouse_ = mouse;
    overlayHasKeyboard_ = keyboard;
    for (ButtonState& b : buttons_) refresh(b);  // buttons held through a key just taken let go
}

// Mouse buttons are key codes too, so the kind of code picks the flag: an overlay that has only
// the mouse leaves the keyboard to the game.
bool InputState::hiddenFromGame(KeyCode key) const { return isMouseButton(key) ? overlayHasMouse_ : overlayHasKeyboard_; }

// --- Applying events -----------------------------------------------------------

void InputState::apply(const KeyEvent& e) {
    if (!validKey(e.key)) return;
    Edges& k = keys_[keyIndex(e.key)];
    if (k.held == e.pressed) return;  // key repeat, or a release of a key that was never down
    k.set(e.pressed);
    // Must follow k.set, since refresh works from the stored keys. With two keys on one button,
    // letting go of one leaves the button held.
    for (ButtonState& b : buttons_)
        if (std::find(b.def.keys.begin(), b.def.keys.end(), e.key) != b.def.keys.end()) refresh(b);
    if (isMouseButton(e.key)) {
        // Kept apart from the key's own state because the overlay may take the mouse between press
        // and release: a drag begun before that still gets its Up.
        bool& down = mousePointerDown_[static_cast<size_t>(mouseButtonIndex(e.key))];
        if (e.pressed == down || (e.pressed && overlayHasMouse_)) return;  // an up only follows a down sent
        down = e.pressed;
        sendPointer(mousePointerId(mouseButtonIndex(e.key)), e.pressed ? PointerPhase::Down : PointerPhase::Up,
                    mousePosition_, {});
    }
}

// A scripted press is one more source beside keys and pads, so ending it does not let go of a
// button whose key is still down.
void InputState::apply(const ButtonEvent& e) {
    ButtonState* b = findButton(e.name);
    if (!b) return;
    b->scripted = e.pressed;
    refresh(*b);
}

// While set, this value overrides keys, stick and mouse; updateAxis passes it on without
// inversion, sensitivity or smoothing.
void InputState::apply(const AxisEvent& e) {
    if (AxisState* a = findAxis(e.name)) a->held = e.value;
}

void InputState::apply(const MouseMoveEvent& e) {
    // An event may carry its own movement, which counts even if the position stays the same.
    // Movements add up over the frame: 3 and then 4 pixels read as 7.
    const Vec2 delta = e.delta.value_or(e.position - mousePosition_);
    mousePosition_ = e.position;
    mouseDelta_ += delta;
    // Each mouse button that is down is a pointer of its own, so one move with two buttons held
    // sends two drags.
    for (int button = 0; button < kMouseButtonCount; ++button)
        if (mousePointerDown_[static_cast<size_t>(button)])
            sendPointer(mousePointerId(button), PointerPhase::Drag, mousePosition_, delta);
}

void InputState::apply(const MouseScrollEvent& e) { scrollDelta_ += e.amount; }

void InputState::apply(const TouchEvent& e) {
    TouchSlot* slot = liveTouch(e.device, e.finger);
    if (e.action == TouchAction::Down) {
        // A second Down from a finger that is already down becomes a move, so the finger keeps its
        // id and gets no second slot.
        if (slot) return apply(TouchEvent{e.device, e.finger, TouchAction::Move, e.position});
        TouchSlot fresh{e.device, e.finger, {freeFingerId(), e.position, {}, TouchPhase::Began}, e.position, {}};
        touches_.push_back(fresh);
        // The mouse follows before the pointer is sent, so on a touch screen a listener that reads
        // the mouse position finds the new one.
        followWithMouse(fresh.touch, {});
        return sendPointer(fresh.touch.fingerId, PointerPhase::Down, e.position, {});
    }
    if (!slot) return;  // a finger we never saw go down
    const Vec2 delta = e.position - slot->touch.position;
    slot->touch.position = e.position;
    followWithMouse(slot->touch, delta);
    if (e.action == TouchAction::Move) return sendPointer(slot->touch.fingerId, PointerPhase::Drag, e.position, delta);
    const TouchPhase end = e.action == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
    // A touch that begins and ends in one batch must still show Began for a frame, so its end
    // waits for the next beginFrame. The pointer Up below is not held back.
    if (slot->touch.phase == TouchPhase::Began) slot->deferredEnd = end;
    else slot->touch.phase = end;
    sendPointer(slot->touch.fingerId, PointerPhase::Up, e.position, delta);
}

void InputState::apply(const GamepadConnectEvent& e) {
    if (e.connected) {
        // Enters the pad at rest before its first input; one already known keeps its state.
        pad(e.pad);
        return;
    }
    std::erase_if(pads_, [&](const Pad& p) { return p.id == e.pad; });
    // With the pad gone, buttons that only it was holding let go here and get their up edge.
    refreshGamepadButtons();
}

void InputState::apply(const GamepadButtonEvent& e) {
    pad(e.pad).buttons[static_cast<size_t>(e.button)] = e.pressed;
    refreshGamepadButtons();
}

void InputState::apply(const GamepadAxisEvent& e) {
    const bool trigger = e.axis == GamepadAxis::LeftTrigger || e.axis == GamepadAxis::RightTrigger;
    // A reading that is not finite counts as centred. Triggers have no negative side, so -0.2 is
    // stored as 0 for a trigger but kept for a stick.
    const float value = std::isfinite(e.value) ? std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f) : 0.0f;
    pad(e.pad).axes[static_cast<size_t>(e.axis)] = value;
    // Of the axes only the triggers act as buttons, so stick movement needs no refresh.
    if (trigger) refreshGamepadButtons();
}

// On a touch screen the primary touch (finger id 0) is the mouse: its position and movement, so the
// mouse position and the mouse axes work there too. It presses no mouse button.
void InputState::followWithMouse(const Touch& touch, Vec2 delta) {
    if (touch.fingerId != 0 || !touchScreen()) return;
    mousePosition_ = touch.position;
    mouseDelta_ += delta;
}

// Adds an unknown id, so input from a pad still counts when no connect event came before it.
InputState::Pad& InputState::pad(int64_t id) {
    for (Pad& p : pads_)
        if (p.id == id) return p;
    return pads_.emplace_back(Pad{id, {}, {}});
}

void InputState::refreshGamepadButtons() {
    for (ButtonState& b : buttons_)
        if (!b.def.gamepadButtons.empty()) refresh(b);
}

// True if any pad holds the button. Triggers are judged by their axis and not by the stored
// button, and must pass the press point: exactly 0.5 is not yet held.
bool InputState::gamepadButton(GamepadButton button) const {
    const auto held = [button](const Pad& p) {
        if (button == GamepadButton::LeftTrigger)
            return p.axes[static_cast<size_t>(GamepadAxis::LeftTrigger)] > kTriggerPressPoint;
        if (button == GamepadButton::RightTrigger)
            return p.axes[static_cast<size_t>(GamepadAxis::RightTrigger)] > kTriggerPressPoint;
        return p.buttons[static_cast<size_t>(button)];
    };
    return std::any_of(pads_.begin(), pads_.end(), held);
}

// Takes the reading furthest from 0 and keeps its sign: pads at 0.3 and -0.7 give -0.7. On a tie
// the pad listed first wins.
float InputState::gamepadAxis(GamepadAxis axis) const {
    float furthest = 0;
    for (const Pad& p : pads_) {
        const float v = p.axes[static_cast<size_t>(axis)];
        if (std::abs(v) > std::abs(furthest)) furthest = v;
    }
    return furthest;
}

// Recomputes the button from all its sources at once, so an edge appears only when the combined
// answer flips: a key pressed while a pad already holds the button gives no second down.
void InputState::refresh(ButtonState& button) {
    const bool pad = std::any_of(button.def.gamepadButtons.begin(), button.def.gamepadButtons.end(),
                                 [this](GamepadButton g) { return gamepadButton(g); });
    button.edges.set(button.scripted || anyHeld(button.def.keys) || pad);
}

// The sources rank in a fixed order: a scripted value, then a stick outside its dead zone if no
// key of the axis is held, then the mouse or the keys.
void InputState::updateAxis(AxisState& axis, float dt) const {
    const AxisDef& def = axis.def;
    const float sign = def.invert ? -1.0f : 1.0f;
    if (axis.held) {
        axis.value = axis.raw = *axis.held;
        return;
    }
    const bool keyHeld = anyHeld(def.positive) || anyHeld(def.negative);
    if (def.gamepadAxis && !keyHeld) {
        if (const float stick = applyDeadZone(gamepadAxis(*def.gamepadAxis), def.gamepadDead); stick != 0.0f) {
            // Turns a rate into a frame's amount for mouse axes: a full stick at sensitivity 120
            // gives 2 per frame at 60 frames a second and 4 at 30.
            const float perFrame = def.source == AxisSource::Keys ? 1.0f : dt;
            axis.value = axis.raw = sign * stick * def.gamepadSensitivity * perFrame;
            axis.fromStick = true;
            return;
        }
        // A stick let go of is centred by its spring: no gravity tail as after a key.
        if (axis.fromStick) axis.value = 0;
    }
    axis.fromStick = false;
    switch (def.source) {
        // Mouse values are set afresh each frame without smoothing, so they return to 0 once
        // endFrame has cleared the movement.
        case AxisSource::MouseX: axis.value = axis.raw = sign * mouseDelta().x * def.sensitivity; return;
        case AxisSource::MouseY: axis.value = axis.raw = sign * mouseDelta().y * def.sensitivity; return;
        case AxisSource::MouseWheel: axis.value = axis.raw = sign * scrollDelta().y * def.sensitivity; return;
        case AxisSource::Keys: break;
    }
    // Opposite keys held together cancel to 0, and the axis then falls back at `gravity` as if
    // neither were held.
    const float target = (anyHeld(def.positive) ? 1.0f : 0.0f) - (anyHeld(def.negative) ? 1.0f : 0.0f);
    float v = def.invert ? -axis.value : axis.value;  // the smoothing runs on the uninverted value
    if (target == 0.0f) {
        v = mathf::moveTowards(v, 0.0f, def.gravity * dt);
    } else {
        // At 0.8 with the negative key pressed, sensitivity 3 and a step of 0.1 s, snap gives -0.3
        // at once; without it the value only comes down to 0.5.
        if (def.snap && v != 0.0f && mathf::sign(v) != target) v = 0.0f;
        v = mathf::moveTowards(v, target, def.sensitivity * dt);
    }
    axis.value = sign * v;
    // The raw value skips the smoothing, so it reaches 1 on the frame the key goes down while
    // `value` is still climbing.
    axis.raw = sign * target;
}

bool InputState::anyHeld(const std::vector<KeyCode>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return key(k); });
}

// Touches that are ending are passed over, so a finger put down again in the same frame gets a new
// slot while the old one still shows its end.
InputState::TouchSlot* InputState::liveTouch(int64_t device, int64_t finger) {
    for (TouchSlot& t : touches_) {
        const bool ending = t.deferredEnd || t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
        if (t.device == device && t.finger == finger && !ending) return &t;
    }
    return nullptr;
}

// Gives the lowest free number, so a lone finger is 0, the one the mouse follows. An ended touch
// keeps its number until endFrame, so a finger landing before then gets the next one.
int InputState::freeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(touches_.begin(), touches_.end(), [id](const TouchSlot& t) { return t.touch.fingerId == id; }))
            return id;
}

void InputState::sendPointer(int pointerId, PointerPhase phase, Vec2 position, Vec2 delta) {
    const PointerEvent event{pointerId, phase, position, delta};
    // A copy: a listener may add or remove listeners while it is called.
    const std::vector<PointerListener*> listeners = listeners_;
    for (PointerListener* l : listeners) {
        // Checks the copy against the live list, because a listener removed by an earlier one in
        // this round may no longer exist. One added meanwhile starts with the next event.
        if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
        switch (phase) {
            case PointerPhase::Down: l->onPointerDown(event); break;
            case PointerPhase::Drag: l->onPointerDrag(event); break;
            case PointerPhase::Up: l->onPointerUp(event); break;
        }
    }
}

// Adding a listener twice has no effect, so it is called once per event. Only its address is kept,
// so it must be removed before it is destroyed.
void InputState::addPointerListener(PointerListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void InputState::removePointerListener(PointerListener& listener) { std::erase(listeners_, &listener); }

// --- Reading -----------------------------------------------------------------

bool InputState::key(KeyCode key, InputReader reader) const {
    return validKey(key) && keys_[keyIndex(key)].held && !(reader == InputReader::Game && hiddenFromGame(key));
}
bool InputState::keyDown(KeyCode key, InputReader reader) const {
    return validKey(key) && keys_[keyIndex(key)].down && !(reader == InputReader::Game && hiddenFromGame(key));
}
bool InputState::keyUp(KeyCode key, InputReader reader) const {
    return validKey(key) && keys_[keyIndex(key)].up && !(reader == InputReader::Game && hiddenFromGame(key));
}
Vec2 InputState::mouseDelta(InputReader reader) const {
    return reader == InputReader::Game && overlayHasMouse_ ? Vec2{} : mouseDelta_;
}
Vec2 InputState::scrollDelta(InputReader reader) const {
    return reader == InputReader::Game && overlayHasMouse_ ? Vec2{} : scrollDelta_;
}

const InputState::AxisState* InputState::findAxis(std::string_view name) const {
    return findReported(axes_, name, reportedAxes_, "axis");
}
const InputState::ButtonState* InputState::findButton(std::string_view name) const {
    return findReported(buttons_, name, reportedButtons_, "button");
}
// The object is not const in this overload, so the cast only restores access it already had and
// one search serves both.
InputState::AxisState* InputState::findAxis(std::string_view name) {
    return const_cast<AxisState*>(std::as_const(*this).findAxis(name));
}
InputState::ButtonState* InputState::findButton(std::string_view name) {
    return const_cast<ButtonState*>(std::as_const(*this).findButton(name));
}

float InputState::axis(std::string_view name) const {
    const AxisState* a = findAxis(name);
    if (!a) return 0;
    // Mouse movement and scripted values pass however small; the `dead` threshold is for axes with
    // the Keys source.
    if (a->held || a->def.source != AxisSource::Keys) return a->value;
    // Only the answer is cut to 0. The stored value keeps moving, so an axis climbing in tiny
    // steps still gets out of the dead zone.
    return std::abs(a->value) < a->def.dead ? 0.0f : a->value;
}

float InputState::axisRaw(std::string_view name) const {
    const AxisState* a = findAxis(name);
    return a ? a->raw : 0.0f;
}

bool InputState::button(std::string_view name) const {
    const ButtonState* b = findButton(name);
    return b && b->edges.held;
}
bool InputState::buttonDown(std::string_view name) const {
    const ButtonState* b = findButton(name);
    return b && b->edges.down;
}
bool InputState::buttonUp(std::string_view name) const {
    const ButtonState* b = findButton(name);
    return b && b->edges.up;
}

// The index is a place in the current list, not a finger id, and touches removed at frame end
// shift the later ones; follow a finger by its fingerId. A bad index logs an error and gives a
// default Touch.
Touch InputState::touch(int index) const {
    if (index < 0 || index >= touchCount()) {
        log::error("Touch index " + std::to_string(index) + " is out of range (" + std::to_string(touchCount()) +
                   " touches)");
        return {};
    }
    return touches_[static_cast<size_t>(index)].touch;
}

}  // namespace eng
