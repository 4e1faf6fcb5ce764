#pragma once
// What a UI element draws. A Graphic has a colour and decides whether pointers hit it (`raycastTarget`:
// a full-screen fade image turns it off so it never swallows touches).
#include <string>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/text_layout.h"

namespace eng {

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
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
