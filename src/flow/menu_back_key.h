#pragma once
// MenuBackKey: what the back key does on a menu screen (Android's back button; Escape on desktop, which
// the window backend reports for it). A screen carries one for itself and one on each panel that can be
// open over it (settings, the quit question); a press runs only the callbacks of the active one with the
// highest `priority`, so back closes the topmost panel first and only then leaves the screen.
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/ui_callback.h"

namespace game {

class MenuBackKey : public eng::Component {
public:
    std::vector<eng::UiCallback> onBack;
    int priority = 0;

    // Every handler looks at the press in its per-frame call, while no callback has changed the screen
    // yet; the chosen one runs its callbacks after all per-frame work.
    void update() override;
    void lateUpdate() override;

private:
    bool chosen_ = false;
};

// The active MenuBackKey with the highest priority (the first created among equals), or null.
MenuBackKey* topMenuBackKey();

}  // namespace game
