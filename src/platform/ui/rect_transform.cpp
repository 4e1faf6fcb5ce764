/*
 * Converts between an element's anchors, pivot, position and size and the rectangle they describe,
 * and maps screen points back to local units. computeRect changes nothing; the layout pass hands
 * its results to setLayout, and screenPointToLocal depends on them.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

namespace eng {
Vec2 RectTransform::offsetMin() const { return anchoredPosition - scale(sizeDelta, pivot); }

Vec2 RectTransform::offsetMax() const { return anchoredPosition + scale(sizeDelta, Vec2::one() - pivot); }

void RectTransform::setOffsetMin(Vec2 value) {
    // Moves the lower-left corner and keeps the upper-right one: with a pivot of 0.5, a change of
    // 10 takes 10 off the size and adds 5 to the position, so offsetMax stays put.
    const Vec2 change = value - offsetMin();
    sizeDelta -= change;
    anchoredPosition += scale(change, Vec2::one() - pivot);
}

void RectTransform::setOffsetMax(Vec2 value) {
    const Vec2 change = value - offsetMax();
    sizeDelta += change;
    anchoredPosition += scale(change, pivot);
}

Rect RectTransform::computeRect(const Rect& parent) const {
    const Vec2 parentSize{parent.width, parent.height};
    const Vec2 lo = parent.min() + scale(anchorMin, parentSize);
    const Vec2 hi = parent.min() + scale(anchorMax, parentSize);
    // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give a width of 180.
    const Vec2 size = hi - lo + sizeDelta;
    const Vec2 pivotAt = lo + scale(hi - lo, pivot) + anchoredPosition;
    const Vec2 corner = pivotAt - scale(size, pivot);
    return {corner.x, corner.y, size.x, size.y};
}

void RectTransform::setLayout(const Rect& rect, const Rect& screenRect, Vec2 screenScale) {
    rect_ = rect;
    screenRect_ = screenRect;
    screenScale_ = screenScale;
    laidOut_ = true;
}

bool RectTransform::screenPointToLocal(Vec2 screenPoint, Vec2& local) const {
    // Guards the divisions below; a negative, mirrored scale passes.
    if (!laidOut_ || std::abs(screenScale_.x) < 1e-6f || std::abs(screenScale_.y) < 1e-6f) return false;
    const Vec2 pivotAt = screenRect_.min() + scale({screenRect_.width, screenRect_.height}, pivot);
    const Vec2 d = screenPoint - pivotAt;
    local = {d.x / screenScale_.x, d.y / screenScale_.y};
    return true;
}

}  // namespace eng
