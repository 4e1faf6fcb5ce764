#pragma once
namespace game {
// Weapons, their aim-position holder and ammunition boxes.
void registerWeaponTypes();
}  // namespace game
