#pragma once
// The HUD controller of the play scene. For now it carries only the scene's touch-mode switch, which the
// input hub reads; the HUD passes come with the HUD itself.
#include "platform/scene/component.h"

namespace game {

class GameManagerAndUI : public eng::Component {
public:
    bool IsMobile = false;  // touch mode (true) or keyboard-and-mouse mode (false)
};

}  // namespace game
