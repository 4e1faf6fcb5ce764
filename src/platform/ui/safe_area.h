#pragma once
// The screen's safe area: the part of the screen that no notch, camera cut-out, rounded corner or system
// bar covers. The platform sets the insets (screen pixels kept clear at each edge); a desktop window has
// none. A SafeArea element fits itself into that part, so UI placed under it stays tappable and visible
// while backgrounds outside it still fill the whole screen.
#include "platform/math/geometry.h"
#include "platform/scene/component.h"

namespace eng {

struct SafeAreaInsets {
    float left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const SafeAreaInsets&) const = default;
};

// Negative or non-finite insets are refused with one warning line and the old ones kept.
void setSafeAreaInsets(const SafeAreaInsets& insets);
SafeAreaInsets safeAreaInsets();
// The safe part of a screen of `screenSize` pixels, origin bottom-left. Insets wider than the screen
// leave an empty rectangle at the middle of the overlap rather than a negative one.
Rect safeAreaRect(Vec2 screenSize);

// Keeps its RectTransform's anchors on the safe area's corners (as fractions of the screen), with no
// offsets, following changes of the insets and of the screen size. Meant for a child that covers its
// whole canvas.
class SafeArea : public Component {
public:
    void onEnable() override { fit(); }
    void update() override { fit(); }

private:
    void fit();

    SafeAreaInsets fittedInsets_;
    Vec2 fittedScreen_{};
    bool warned_ = false;
};

}  // namespace eng
