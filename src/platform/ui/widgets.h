#pragma once
// The interactive widgets: Button, Toggle and Slider. Each acts only while it is interactable and no
// CanvasGroup above it locks interaction.
#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_callback.h"

namespace eng {

class GameObject;

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::vector<UiCallback> onClick;

    void addOnClickListener(std::function<void()> listener) { clickListeners_.push_back(std::move(listener)); }
    // Held down by a pointer right now (for pressed visuals).
    bool pressed() const { return pressedBy_ != 0; }
    bool canInteract() const;

    void onPointerDown(const PointerEventData&) override;
    void onPointerUp(const PointerEventData&) override;
    void onPointerClick(const PointerEventData&) override;
    void onDisable() override { pressedBy_ = 0; }

private:
    std::vector<std::function<void()>> clickListeners_;
    int pressedBy_ = 0;  // pointers holding it
};

class Toggle : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<GameObject> graphic;  // shown while on
    std::vector<UiCallback> onValueChanged;  // gets the new state

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void addOnValueChangedListener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }

    void onValidate() override { showGraphic(); }
    void onPointerClick(const PointerEventData&) override;

private:
    friend void registerUiTypes();
    void showGraphic();
    bool isOn_ = true;
    std::vector<std::function<void(bool)>> listeners_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerHandler {
public:
    bool interactable = true;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<GameObject> fillRect;    // its RectTransform's far anchor follows the value
    Ref<GameObject> handleRect;  // its RectTransform's anchors sit at the value
    std::vector<UiCallback> onValueChanged;  // gets the new value

    float value() const { return value_; }
    float normalizedValue() const;
    // Clamped (and rounded for whole numbers); the callbacks run only when the value changes.
    void setValue(float value);
    // For code that mirrors game state into the slider: no callbacks.
    void setValueWithoutNotify(float value);
    void addOnValueChangedListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void onValidate() override;
    void onPointerDown(const PointerEventData& e) override { followPointer(e); }
    void onDrag(const PointerEventData& e) override { followPointer(e); }

private:
    friend void registerUiTypes();
    bool assign(float value);  // true when it changed
    void followPointer(const PointerEventData& e);
    void placeVisuals();
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace eng
