#pragma once
// The layout of a UI element: a rectangle placed inside its parent's by anchors (fractions of the
// parent's size), a pivot (fraction of its own size) and an offset and size change in canvas units.
// Anchors together give a fixed size (sizeDelta is the size); anchors apart stretch with the parent
// (sizeDelta is the size beyond the anchored area). The UI system lays the rectangles out every frame,
// top down from each canvas, through the objects' Transform hierarchy.
#include "platform/math/geometry.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace eng {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The lower-left and upper-right corners relative to their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 value);
    void setOffsetMax(Vec2 value);

    // Laid-out results of the last UI pass: in canvas units before the objects' scales, and in screen
    // pixels after them. `laidOut` is false until a canvas has placed the element.
    const Rect& rect() const { return rect_; }
    const Rect& screenRect() const { return screenRect_; }
    bool laidOut() const { return laidOut_; }

    // The rectangle inside a parent rectangle.
    Rect computeRect(const Rect& parent) const;
    // A screen point relative to the pivot, in this element's units. False (out untouched) when the
    // element has not been laid out or is scaled to nothing.
    bool screenPointToLocal(Vec2 screenPoint, Vec2& local) const;

    // Called by the UI layout pass.
    void setLayout(const Rect& rect, const Rect& screenRect, Vec2 screenScale);

private:
    Rect rect_;
    Rect screenRect_;
    Vec2 screenScale_{1, 1};  // pixels per local unit
    bool laidOut_ = false;
};

}  // namespace eng
