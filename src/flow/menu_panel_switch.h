#pragma once
// MenuPanelSwitch: shows and hides one panel of a menu (the settings panel) from button callbacks.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

class MenuPanelSwitch : public eng::Component {
public:
    eng::Ref<eng::GameObject> panel;

    void Show() { setShown(true); }
    void Hide() { setShown(false); }

private:
    void setShown(bool shown) const;
};

}  // namespace game
