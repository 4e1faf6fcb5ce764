#pragma once

namespace game {
// Registers the HUD's component types (GameManagerAndUI and the screen-side components around it) and
// draws the HUD's sprites.
void registerHudTypes();
}  // namespace game
