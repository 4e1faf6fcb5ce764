#pragma once
// Registers the game's rendering components (the city blocks and the scene atmosphere) with the engine.
namespace game {
void registerRenderGameTypes();
}
