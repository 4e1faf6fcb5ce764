#pragma once
// ModeSelectionManager: the mode screen (build index 2) with its two mode cards. The first card goes
// straight on to the gun shop; the second only selects itself, and Next goes on.
#include <vector>

#include "flow/debug_module.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

namespace game {

class ModeSelectionManager : public eng::Component {
public:
    // The chosen mode, in memory only: 0 first mode, 1 second mode.
    static inline int modeno = 0;

    std::vector<eng::Ref<eng::GameObject>> Modes;  // the cards, each with a highlight outline and pulse
    eng::Ref<eng::Text> coinstxt;
    eng::Asset<DebugModule> DebugCustom;

    void start() override;

    void Mode1btn();
    void Mode2btn();
    void Next();
    void Back();
    void UIButtonClick();

private:
    eng::GameObject* card(int index) const;
};

inline constexpr int kGunShopBuildIndex = 3;

}  // namespace game
