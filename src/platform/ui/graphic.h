#pragma once
// What a UI element draws. A Graphic has a colour, decides whether pointers hit it (`raycastTarget`:
// a full-screen fade image turns it off so it never swallows touches) and how it meets the masks around it
// (`stencilCompare`: one image may ignore or invert its mask; pointers are still clipped by the masks).
#include <string>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_draw_list.h"

namespace eng {

// Where a graphic that makes its own shapes adds them: the element's rectangle in screen pixels, the
// alpha it inherits, screen pixels per canvas unit, and the stencil state its batches take.
struct UiShapeContext {
    UiDrawList& out;
    Rect screenRect;
    float alpha = 1;
    float pixelScale = 1;
    UiStencilOp stencil = UiStencilOp::Draw;
    int stencilRef = 0;
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    UiStencilCompare stencilCompare = UiStencilCompare::Equal;

    // Graphics other than images and texts (raw images, map icons) add their shapes here.
    virtual void addShapes(const UiShapeContext& /*context*/) const {}
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;  // a name in uiTextures(); empty draws a plain rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to 0..1
    void onValidate() override;

private:
    friend void registerUiTypes();
    float fillAmount_ = 1;
};

class Text : public Graphic {
public:
    std::string text;  // rich text: <b>, <color=#RRGGBB>
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    bool richText = true;
    // Drawn behind the letters: an outline (four offset copies) and a drop shadow, in `effectColor`.
    bool outline = false;
    bool shadow = false;
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    // Letters shown from the start, tags not counted; negative shows all (type-on effects).
    int visibleCharacters = -1;

    void onValidate() override;
};

}  // namespace eng
