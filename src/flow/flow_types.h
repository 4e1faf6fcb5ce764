#pragma once
namespace game {
// Registers the front end's data assets, records and components with their settings and named methods.
void registerFlowTypes();
}  // namespace game
