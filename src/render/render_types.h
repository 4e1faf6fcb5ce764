#pragma once
// Registers the game's rendering components (the city blocks, the scene atmosphere and the clip-event sink)
// with the engine.
namespace game {
void registerRenderGameTypes();
}
