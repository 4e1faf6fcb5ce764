#pragma once

namespace game {
// The player character's actions callable by name (clip events and calls from other parts). Adds to the
// character's registration, so it runs after registerPlayerCharacterTypes().
void registerPlayerActionTypes();
}  // namespace game
