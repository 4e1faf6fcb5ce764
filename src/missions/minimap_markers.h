#pragma once
// The one call mission code makes of the minimap: remove the markers an object carries, at once. The
// minimap installs its remover when it starts; without a minimap the call does nothing.
namespace eng {
class GameObject;
}

namespace game {

using MinimapMarkerRemover = void (*)(eng::GameObject& object);
// Null uninstalls it (the minimap going away).
void setMinimapMarkerRemover(MinimapMarkerRemover remover);
void removeMinimapMarkersNow(eng::GameObject& object);

}  // namespace game
