#pragma once
namespace game {
// Registers the ballistics components, their settings and the bullet and air data assets.
void registerSniperTypes();
}  // namespace game
