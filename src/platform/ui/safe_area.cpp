/*
 * Keeps one set of insets shared by the whole program and fits elements into the area they leave
 * free. Fitting is attempted on enabling and on each update, but the RectTransform is written only
 * when the insets or the screen size differ from those fitted last.
 */
#include "platform/ui/safe_area.h"

#include <algorithm>
#include <cmath>

#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"

namespace eng {

namespace {
SafeAreaInsets current;

// A NaN would spread into the anchors and, being unequal to itself, would defeat the comparison in
// fit().
bool usable(float inset) { return std::isfinite(inset) && inset >= 0; }

// One axis of the safe area: [lo, hi) inside [0, size), an empty span at the overlap's middle when the
// insets meet.
std::pair<float, float> span(float size, float lo, float hi) {
    const float from = lo, to = size - hi;
    if (to >= from) return {from, to};
    // For a size of 100, insets of 70 and 50 give 70 and 50, so the middle is 60. The clamp
    // matters when one inset exceeds the screen: 300 and 0 give 200, held to 100.
    const float middle = std::clamp((from + to) * 0.5f, 0.0f, size);
    return {middle, middle};
}
}  // namespace

void setSafeAreaInsets(const SafeAreaInsets& insets) {
    if (!usable(insets.left) || !usable(insets.top) || !usable(insets.right) || !usable(insets.bottom)) {
        log::warning("Safe area insets must be finite and not negative; kept the old ones");
        return;
    }
    current = insets;
}

SafeAreaInsets safeAreaInsets() { return current; }

Rect safeAreaRect(Vec2 screenSize) {
    const auto [x0, x1] = span(screenSize.x, current.left, current.right);
    const auto [y0, y1] = span(screenSize.y, current.bottom, current.top);
    return {x0, y0, x1 - x0, y1 - y0};
}

void SafeArea::fit() {
    const ScreenInfo s = screen();
    const Vec2 size{static_cast<float>(s.width), static_cast<float>(s.height)};
    const SafeAreaInsets insets = safeAreaInsets();
    // fittedScreen_ starts at zero, so the first call with a real screen size goes on to fit even
    // when there are no insets.
    if (insets == fittedInsets_ && size == fittedScreen_) return;
    RectTransform* rect = getComponent<RectTransform>();
    if (!rect) {
        // The fitted values are not recorded on this path, so a RectTransform added later is
        // picked up by a following update.
        if (!warned_) log::warning("SafeArea on \"" + gameObject().name() + "\": no RectTransform to fit");
        warned_ = true;
        return;
    }
    const Rect safe = safeAreaRect(size);
    rect->anchorMin = {safe.x / size.x, safe.y / size.y};
    rect->anchorMax = {safe.xMax() / size.x, safe.yMax() / size.y};
    rect->setOffsetMin({0, 0});
    rect->setOffsetMax({0, 0});
    fittedInsets_ = insets;
    fittedScreen_ = size;
}

}  // namespace eng
