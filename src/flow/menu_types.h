#pragma once
namespace game {
// Registers the loading screen and the menu components with their settings and button methods.
void registerMenuTypes();
}  // namespace game
