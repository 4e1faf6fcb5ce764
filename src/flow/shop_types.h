#pragma once
namespace game {
// Registers the gun shop's gun asset and components with their settings and named methods.
void registerShopTypes();
}  // namespace game
