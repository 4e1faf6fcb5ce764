/*
 * Turns the child order of a path object into a doubly linked chain of nodes, so running
 * linkPathNodes again after a reorder rebuilds the links. The nodes copy the path's name as it is
 * at that moment, so a path that sortPaths is to rename should be renamed first, or parentPath
 * keeps the old name.
 */
#include "traffic/path_authoring.h"

#include <string>

#include "platform/math/quat.h"
#include "platform/scene/object.h"
#include "traffic/road_network.h"

namespace game {

namespace {
void nameChildren(eng::GameObject& group, const std::string& prefix) {
    int n = 1;
    for (eng::Transform* child : group.transform().children()) {
        const std::string name = prefix + std::to_string(n++);
        if (child->gameObject().name() != name) child->gameObject().setName(name);
    }
}
}  // namespace

void linkPathNodes(VehiclePath& path) {
    eng::GameObject& owner = path.gameObject();
    nameChildren(owner, "");
    const auto& children = owner.transform().children();
    const int count = static_cast<int>(children.size());
    std::vector<Node*> nodes;
    for (eng::Transform* child : children) {
        Node* node = child->gameObject().getComponent<Node>();
        if (!node) node = child->gameObject().addComponent<Node>();
        nodes.push_back(node);
    }
    for (int i = 0; i < count; ++i) {
        Node* node = nodes[static_cast<std::size_t>(i)];
        if (!node) continue;
        // The outer ends are not cleared here, so links a caller has set there survive another
        // run.
        if (i > 0) node->previousNode = &children[static_cast<std::size_t>(i - 1)]->gameObject();
        if (i + 1 < count) node->nextNode = &children[static_cast<std::size_t>(i + 1)]->gameObject();
        node->firistNode = i == 0;
        node->lastNode = i == count - 1;
        node->nodeColor = path.pathColor;
        node->parentPath = owner.name();
        if (eng::GameObject* next = node->nextNode.get()) {
            eng::Vec3 away = node->transform().position() - next->transform().position();
            away.y = 0;
            // Nodes on the same spot in plan give no direction and keep their rotation; the last
            // node turns only if the caller has already set its nextNode.
            if (eng::sqrLength(away) > 1e-8f) node->transform().setRotation(eng::lookRotation(away));
        }
    }
}

void sortPaths(eng::GameObject& group) { nameChildren(group, "Path-"); }
void sortWays(eng::GameObject& group) { nameChildren(group, "Way-"); }

}  // namespace game
