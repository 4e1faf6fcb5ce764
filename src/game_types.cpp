// Registers every game component type with the engine (filled in as subsystems arrive).
#include "game_types.h"

namespace game {
void registerGameTypes() {}
}  // namespace game
