#pragma once
namespace eng {
// Registers the engine's own component types (explicit list; see game_types.cpp for the reason).
void registerEngineTypes();
}  // namespace eng
