#pragma once
// The input every player test scene starts from: the project's input configuration, the engine's input
// system on the world, and a "Hub" object with the HUD's touch-mode switch and the input hub.
#include "platform/input/input.h"
#include "platform/input/input_config.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "player/game_manager_and_ui.h"
#include "player/vx_input_system.h"

namespace test {

inline void addInputHub(eng::World& world, eng::InputSystem& input) {
    eng::inputState().reset();
    eng::inputState().configure(eng::loadInputConfig());
    world.addSystem(input);
    eng::GameObject& hub = world.createObject("Hub");
    hub.addComponent<game::GameManagerAndUI>();
    hub.addComponent<game::VXInputSystem>();
}

}  // namespace test
