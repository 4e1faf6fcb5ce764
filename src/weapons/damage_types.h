#pragma once
namespace game {
// Bullets, destructible props and their broken pieces.
void registerDamageTypes();
}  // namespace game
