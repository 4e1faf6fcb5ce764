#pragma once

namespace game {
// The player character, its footstep records and the toolkit vehicle it reads.
void registerPlayerCharacterTypes();
}  // namespace game
