/*
 * Starts tweens that move a widget's value from its current state to a target. Each setter
 * captures a `Ref` and looks the widget up at every step, so a step after the widget is gone does
 * nothing. `typeText` puts the whole new text in place at once and animates only how many letters
 * are visible.
 */
#include "platform/ui/ui_tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"

namespace eng {
namespace {

// Counts code points rather than bytes, so a letter that takes two bytes in UTF-8 is still one.
std::vector<uint32_t> letters(const std::string& richText) {
    std::vector<uint32_t> cps = decodeUtf8(stripRichText(richText));
    std::erase(cps, uint32_t{'\n'});
    return cps;
}

}  // namespace

TweenHandle fillTo(Image& image, float target, float duration) {
    Ref<Image> ref(&image);
    return tweenValue(&image.gameObject(), image.fillAmount(), target, duration, [ref](float v) {
        if (Image* i = ref.get()) i->setFillAmount(v);
    });
}

TweenHandle colorTo(Graphic& graphic, Color target, float duration) {
    Ref<Graphic> ref(&graphic);
    return tweenColor(&graphic.gameObject(), graphic.color, target, duration, [ref](const Color& c) {
        if (Graphic* g = ref.get()) g->color = c;
    });
}

TweenHandle alphaTo(Graphic& graphic, float target, float duration) {
    Ref<Graphic> ref(&graphic);
    return tweenValue(&graphic.gameObject(), graphic.color.a, target, duration, [ref](float a) {
        if (Graphic* g = ref.get()) g->color.a = a;
    });
}

TweenHandle alphaTo(CanvasGroup& group, float target, float duration) {
    Ref<CanvasGroup> ref(&group);
    return tweenValue(&group.gameObject(), group.alpha, target, duration, [ref](float a) {
        if (CanvasGroup* g = ref.get()) g->alpha = a;
    });
}

int visibleLetterCount(const std::string& richText) { return static_cast<int>(letters(richText).size()); }

TweenHandle typeText(Text& text, std::string newText, float duration) {
    const std::vector<uint32_t> before = letters(text.text), after = letters(newText);
    // A negative count means the whole old text was visible.
    const int shown = text.visibleCharacters < 0 ? static_cast<int>(before.size()) : text.visibleCharacters;
    // Length of the start that the shown old letters share with the new text: "Hello" with 3
    // shown, then "Help", keeps "Hel", so the tween runs from 3 to 4.
    const auto kept = std::mismatch(before.begin(), before.begin() + std::min<size_t>(before.size(), static_cast<size_t>(shown)),
                                    after.begin(), after.end()).first - before.begin();
    text.text = std::move(newText);
    text.visibleCharacters = static_cast<int>(kept);
    Ref<Text> ref(&text);
    return tweenValue(&text.gameObject(), static_cast<float>(kept), static_cast<float>(after.size()), duration, [ref](float v) {
        // The small bias keeps a value such as 3.99999 from being floored to 3.
        if (Text* t = ref.get()) t->visibleCharacters = static_cast<int>(std::floor(v + 1e-4f));
    });
}

}  // namespace eng
