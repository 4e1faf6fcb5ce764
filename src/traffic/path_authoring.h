#pragma once
// Level-tool steps that link a road path's nodes; the city generator runs them and stores the result.
namespace eng {
class GameObject;
}

namespace game {

class VehiclePath;

// Names the path's children "1", "2", … (keeping children already so named), gives each a Node, links each
// to its neighbours, marks the first and last, copies the path's colour and name, and turns every node to
// face away from its next node. The first node's previousNode and the last node's nextNode are left to the
// caller.
void linkPathNodes(VehiclePath& path);
// Names a grouping object's children "Path-1", "Path-2", … or "Way-1", … in child order.
void sortPaths(eng::GameObject& group);
void sortWays(eng::GameObject& group);

}  // namespace game
