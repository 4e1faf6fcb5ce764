#pragma once

namespace game {
// Registers the player's component types: the input hub and its on-screen controls, the stand-in player.
void registerPlayerTypes();
}  // namespace game
