#pragma once
namespace game {
// Registers the open-world mission records and components with their settings and named methods.
void registerMissionTypes();
}  // namespace game
