#pragma once
namespace eng {
// Registers Minimap, MinimapMarker and MinimapIcons and draws the map's sprites ("MinimapDisc",
// "MinimapArrow", "MinimapDot").
void registerMinimapTypes();
}  // namespace eng
