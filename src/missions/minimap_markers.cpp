/*
 * Holds one shared callback, so mission code can clear markers without depending on the minimap
 * package itself.
 */
#include "missions/minimap_markers.h"

namespace game {

namespace {
MinimapMarkerRemover installedRemover = nullptr;
}

void setMinimapMarkerRemover(MinimapMarkerRemover remover) { installedRemover = remover; }

void removeMinimapMarkersNow(eng::GameObject& object) {
    if (installedRemover) installedRemover(object);
}

}  // namespace game
