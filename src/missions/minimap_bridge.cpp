/*
 * Connects mission code to the minimap package by handing over one remover callback.
 */
#include "missions/minimap_bridge.h"

#include "missions/minimap_markers.h"
#include "platform/minimap/minimap_marker.h"

namespace game {

void installMinimapBridge() {
    setMinimapMarkerRemover([](eng::GameObject& object) { eng::removeMinimapMarkers(object, true); });
}

}  // namespace game
