#pragma once
// Tweens of UI widgets, on the tween library's value tweens (owned by the widget's object, so they stop
// with it and `cancelTweens(object)` cancels them): image fill, graphic colour and alpha, canvas-group
// alpha, and text typed on letter by letter.
#include <string>

#include "platform/math/color.h"
#include "platform/tween/tween.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Image;
class Text;

// From the current fill amount.
TweenHandle fillTo(Image& image, float target, float duration);
TweenHandle colorTo(Graphic& graphic, Color target, float duration);
TweenHandle alphaTo(Graphic& graphic, float target, float duration);
TweenHandle alphaTo(CanvasGroup& group, float target, float duration);
// Sets the text and reveals its letters over `duration` (tags do not count; rich text stays intact). The
// letters the old text already showed as the start of the new one stay shown.
TweenHandle typeText(Text& text, std::string newText, float duration);
// Letters a text shows when all are visible (tags and line breaks do not count).
int visibleLetterCount(const std::string& richText);

}  // namespace eng
