#pragma once
// WeaponAimRotationCenter: the named aim-position nodes on the character's weapon holder (`PivotWeapons`)
// that the guns are parented to. Five parallel lists indexed by aim-position index. At start each node's
// local pose is stored; the weapons' procedural animation returns the nodes to these poses after recoil.
#include <string>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace game {

class WeaponAimRotationCenter : public eng::Component {
public:
    std::vector<std::string> WeaponPositionName;
    std::vector<eng::Ref<eng::GameObject>> WeaponPositionTransform;  // the nodes the weapons sit on
    std::vector<int> ID;
    std::vector<eng::Vec3> _storedLocalPositions;
    std::vector<eng::Quat> _storedLocalRotations;
    int WeaponPositionsLengh = 0;

    void start() override;

    // Stores each set node's local pose; empty entries keep the rest pose (origin, no turn).
    void StoreLocalTransform();
    // Authoring: add an entry named `name` (no node yet) or remove the entry at `index` from all lists.
    void CreateWeaponPositionReference(const std::string& name);
    void RemoveWeaponPositionReference(int index);

    // The node at `index`, or null when the index is out of range or the entry is empty.
    eng::GameObject* positionNode(int index) const;
};

}  // namespace game
