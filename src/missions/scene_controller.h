#pragma once
// SceneController: keyboard quit and reload for the play scene, and the reload a few seconds after the
// player dies.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

class PlayerLife;

class SceneController : public eng::Component {
public:
    bool ResetLevelWhenPlayerDie = false;
    float SecondsToReset = 4.0f;
    bool ExitGameWhenPressEsc = false;
    bool ResetLevelWhenPressP = false;

    void start() override;
    void update() override;

    // Reopens the active scene by its name.
    void ResetLevel();

private:
    const PlayerLife* player() const;

    eng::Ref<eng::Component> pl;  // the scene's player controller, found at start
};

}  // namespace game
