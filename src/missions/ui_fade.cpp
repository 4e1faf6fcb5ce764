/*
 * Moves a canvas group's opacity a little each frame in the direction the two flags select.
 */
#include "missions/ui_fade.h"

#include <algorithm>

#include "platform/time/time.h"

namespace game {

void UI_Fade::update() {
    eng::CanvasGroup* group = Canvas_Group.get();
    if (!group) return;
    const float step = eng::Time::deltaTime() * kAlphaPerSecond;
    if (TextIn) group->alpha += step;
    if (TextOut) group->alpha -= step;
    // The flags stay set after a fade ends, so this clamp is what holds the opacity at 0 or 1.
    group->alpha = std::clamp(group->alpha, 0.0f, 1.0f);
}

void UI_Fade::FadeIn() {
    TextIn = true;
    TextOut = false;
}

void UI_Fade::FadeOut() {
    TextIn = false;
    TextOut = true;
}

}  // namespace game
