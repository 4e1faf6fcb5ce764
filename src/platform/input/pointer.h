#pragma once
// Pointer events for the UI canvas: every touch and every mouse button is a pointer. A touch's pointer
// id is its finger id; the mouse buttons are -1 (left), -2 (right) and -3 (middle). Positions are
// screen pixels with the origin at the bottom-left corner.
#include <functional>
#include <string_view>

#include "platform/math/vec.h"

namespace eng {

enum class PointerPhase { Down, Drag, Up };

struct PointerEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
    Vec2 delta;  // movement since the pointer's previous event (zero for Down)
};

// Delivered at the start of the frame, in the order the events happened.
class PointerListener {
public:
    virtual ~PointerListener() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
};

constexpr int mousePointerId(int button) { return -1 - button; }

// Headless scripts tap UI objects by name; the UI canvas registers the handler that presses and
// releases the named object. An empty handler unregisters.
using UiTapHandler = std::function<void(std::string_view objectName)>;
void setUiTapHandler(UiTapHandler handler);
// False (with one warning line) when no handler is registered.
bool tapUiObject(std::string_view objectName);

}  // namespace eng
