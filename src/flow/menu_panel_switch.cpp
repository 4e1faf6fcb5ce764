/*
 * Sets the referenced panel active for Show() and inactive for Hide(); an empty reference costs
 * only a warning.
 */
#include "flow/menu_panel_switch.h"

#include "platform/core/log.h"
#include "platform/scene/object.h"

namespace game {

void MenuPanelSwitch::setShown(bool shown) const {
    if (eng::GameObject* p = panel.get())
        p->setActive(shown);
    else
        eng::log::warning("MenuPanelSwitch on \"" + gameObject().name() + "\": no panel; skipped");
}

}  // namespace game
