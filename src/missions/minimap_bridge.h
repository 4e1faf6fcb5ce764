#pragma once
namespace game {
// Points the missions' marker clean-up (minimap_markers.h) at the minimap package's immediate removal.
void installMinimapBridge();
}  // namespace game
