/*
 * Gives Button, Toggle and Slider their reactions to pointer events. The notifying setters of
 * Toggle and Slider update state and visuals first, then run the public callback list, then the
 * listeners added from code, so each of these already finds the new state in place. Listener lists
 * are copied before the loop, because a listener may add another and so reallocate the original.
 */
#include "platform/ui/widgets.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace eng {

// --- Button ---

bool Button::canInteract() const { return interactable && groupsAllowInteraction(gameObject()); }

void Button::onPointerDown(const PointerEventData&) {
    if (canInteract()) ++pressedBy_;
}

void Button::onPointerUp(const PointerEventData&) {
    // Lowered even when the button was locked during the press, so it does not stay pressed; the
    // test covers a release whose press was not counted.
    if (pressedBy_ > 0) --pressedBy_;
}

void Button::onPointerClick(const PointerEventData&) {
    // Checked afresh, as the button may have been locked between press and release.
    if (!canInteract()) return;
    invokeUiCallbacks(onClick);
    const auto listeners = clickListeners_;  // a listener may add another
    for (const auto& listener : listeners) listener();
}

// --- Toggle ---

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::setIsOn(bool on) {
    // Setting the current state again is silent, which also stops a listener that repeats the same
    // state from looping.
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    invokeUiCallbacks(onValueChanged, on);
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener(on);
}

void Toggle::showGraphic() {
    if (GameObject* g = graphic.get()) g->setActive(isOn_);
}

void Toggle::onPointerClick(const PointerEventData&) {
    if (interactable && groupsAllowInteraction(gameObject())) setIsOn(!isOn_);
}

// --- Slider ---

void Slider::onValidate() {
    if (maxValue < minValue) {
        log::warning("Slider on \"" + std::string(name()) + "\": maxValue is below minValue; swapped");
        std::swap(minValue, maxValue);
    }
    // The swap above has to come first, since the clamp needs ordered limits. No callbacks run
    // here.
    assign(value_);
}

float Slider::normalizedValue() const {
    // An empty range gives 0 instead of a division by zero.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

bool Slider::assign(float value) {
    float v = mathf::clamp(value, minValue, maxValue);
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding: a whole-number slider at 3 that is dragged to 3.2 reports no
    // change. The visuals are placed regardless, as the limits or the direction may be what
    // changed.
    const bool changed = v != value_;
    value_ = v;
    placeVisuals();
    return changed;
}

void Slider::setValue(float value) {
    if (!assign(value)) return;
    invokeUiCallbacks(onValueChanged, value_);
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener(value_);
}

void Slider::setValueWithoutNotify(float value) { assign(value); }

void Slider::placeVisuals() {
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float t = normalizedValue();
    const int axis = vertical ? 1 : 0;
    if (GameObject* fill = fillRect.get())
        if (auto* rt = fill->getComponent<RectTransform>()) {
            // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; the anchors of the
            // other axis are left alone.
            rt->anchorMin[axis] = reversed ? 1 - t : 0;
            rt->anchorMax[axis] = reversed ? 1 : t;
        }
    if (GameObject* handle = handleRect.get())
        if (auto* rt = handle->getComponent<RectTransform>()) rt->anchorMin[axis] = rt->anchorMax[axis] = reversed ? 1 - t : t;
}

void Slider::followPointer(const PointerEventData& e) {
    if (!interactable || !groupsAllowInteraction(gameObject())) return;
    const auto* rt = getComponent<RectTransform>();
    if (!rt || !rt->laidOut()) return;
    const Rect& r = rt->screenRect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // For a rect from x = 100 to 300 and a range of 0 to 10, a pointer at 150 gives t = 0.25 and
    // the value 2.5, or 7.5 when reversed.
    float t = vertical ? mathf::inverseLerp(r.y, r.yMax(), e.position.y) : mathf::inverseLerp(r.x, r.xMax(), e.position.x);
    if (reversed) t = 1 - t;
    setValue(mathf::lerp(minValue, maxValue, t));
}

}  // namespace eng
