#pragma once
// Pointer events of the UI, delivered to components that also derive from PointerHandler. The UI system
// finds the topmost element under a pointer and delivers to the handlers on it or, when it has none, on
// the nearest object above it in the hierarchy that has some; where no element is under the pointer, the
// collider under it stands in for the element (3D objects take taps and drags the same way). Up, click and
// the drag events go to the object that got the down event, whatever is under the pointer by then.
#include "platform/math/vec.h"

namespace eng {

struct PointerEventData {
    int pointerId = 0;  // the touch's finger id; the mouse buttons are -1, -2, -3
    Vec2 position;      // screen pixels, origin bottom-left
    Vec2 delta;         // movement since this pointer's previous event
    Vec2 pressPosition;
    bool dragging = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    // Released over the object it was pressed on.
    virtual void onPointerClick(const PointerEventData&) {}
    // After the pointer moved `UiSystem::dragThreshold` pixels from where it was pressed.
    virtual void onBeginDrag(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onEndDrag(const PointerEventData&) {}
};

}  // namespace eng
