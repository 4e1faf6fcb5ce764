#include "missions/play_mode_roots.h"

#include <string>

#include "flow/mode_selection_manager.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"

namespace game {

void PlayModeRoots::awake() {
    const int count = static_cast<int>(modeRoots.size());
    int mode = ModeSelectionManager::modeno;
    if (mode < 0 || mode >= count) {
        eng::log::warning("PlayModeRoots: mode " + std::to_string(mode) + " has no root; playing mode 0");
        mode = 0;
    }
    // Others off first, so the chosen mode never starts beside a root left on by mistake.
    for (int i = 0; i < count; ++i)
        if (eng::GameObject* root = modeRoots[static_cast<size_t>(i)].get(); root && i != mode) root->setActive(false);
    if (eng::GameObject* root = count > 0 ? modeRoots[static_cast<size_t>(mode)].get() : nullptr)
        root->setActive(true);
    else
        eng::log::warning("PlayModeRoots: no root for mode " + std::to_string(mode) + "; nothing activated");
}

}  // namespace game
