#pragma once
// PlayModeRoots: the gameplay scene holds both play modes, each under a root authored inactive. When the
// scene is created, the root of the mode chosen on the mode screen (ModeSelectionManager.modeno: 0 the
// open world, 1 the sniper mode) is activated and the others stay off, so only that mode's components
// ever start.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

class PlayModeRoots : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> modeRoots;  // index = mode number

    void awake() override;
};

}  // namespace game
