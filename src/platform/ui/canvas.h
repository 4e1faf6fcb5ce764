#pragma once
// Canvas-level components. A Canvas is a screen-space overlay covering the whole screen; canvases draw
// and take pointers in `sortOrder` (higher on top). A CanvasScaler on the same object sizes the canvas
// from a reference resolution. A CanvasGroup fades, locks or lets pointers through a whole subtree; a
// Mask shows its children only inside its rectangle (or, inverted, only outside it).
#include "platform/math/geometry.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace eng {

class Canvas : public Component {
public:
    int sortOrder = 0;

    // Screen pixels per canvas unit, and the canvas's own rectangle, from the last UI pass.
    float scaleFactor() const { return scaleFactor_; }
    Vec2 size() const { return size_; }
    Vec2 screenToCanvas(Vec2 screenPoint) const { return screenPoint / scaleFactor_; }
    Vec2 canvasToScreen(Vec2 canvasPoint) const { return canvasPoint * scaleFactor_; }

    // Called by the UI layout pass.
    void setScale(float factor, Vec2 size) {
        scaleFactor_ = factor;
        size_ = size;
    }

private:
    float scaleFactor_ = 1;
    Vec2 size_{};
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // constant pixel size mode
    Vec2 referenceResolution{1920, 1080};
    // 0 matches the width, 1 the height, between blends the two (logarithmically).
    float matchWidthOrHeight = 0;

    void onValidate() override;
    float scaleFor(Vec2 screenSize) const;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void onValidate() override;
};

class Mask : public Component {
public:
    bool showMaskGraphic = true;
    bool inverted = false;  // a cut-out: children show everywhere but inside the mask
};

class GameObject;
// False when a disabled CanvasGroup-interactable flag sits on the object or above it.
bool groupsAllowInteraction(const GameObject& object);

}  // namespace eng
