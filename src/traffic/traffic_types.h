#pragma once
namespace game {
// Registers the road-network components and their settings.
void registerTrafficTypes();
}  // namespace game
