#pragma once
namespace game {
// The explicit list of game types: static self-registration would be dropped by the linker.
void registerGameTypes();
}  // namespace game
