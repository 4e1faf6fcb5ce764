#pragma once
// UI_Fade: fades the objective pop-up's canvas group in or out, at 1.5 alpha per second (a full fade
// takes 2/3 s). The pop-up switches the direction through `TextIn` and `TextOut`.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/canvas.h"

namespace game {

class UI_Fade : public eng::Component {
public:
    eng::Ref<eng::CanvasGroup> Canvas_Group;
    bool TextIn = false;
    bool TextOut = false;

    static constexpr float kAlphaPerSecond = 1.5f;

    void update() override;
    void FadeIn();
    void FadeOut();
};

}  // namespace game
