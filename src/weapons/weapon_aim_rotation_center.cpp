/*
 * Keeps the aim-position nodes and their rest poses in lists that share one index, the one a
 * Weapon holds as WeaponPositionID. start() records the rest poses, and
 * Weapon::ProceduralAnimation eases the nodes back to them after recoil. Adding or removing an
 * entry must touch every list, or the indices drift apart.
 */
#include "weapons/weapon_aim_rotation_center.h"

#include <cstddef>

#include "platform/core/log.h"
#include "platform/scene/transform.h"

namespace game {

void WeaponAimRotationCenter::start() { StoreLocalTransform(); }

void WeaponAimRotationCenter::StoreLocalTransform() {
    const std::size_t count = WeaponPositionTransform.size();
    // Replaces any earlier poses, so a call while a node is kicked back by recoil would store the
    // kicked pose as rest.
    _storedLocalPositions.assign(count, eng::Vec3{});
    _storedLocalRotations.assign(count, eng::Quat::identity());
    // An empty entry is skipped rather than ending the pass, so the later nodes still get their rest pose
    // and no zero rotation is ever stored for the procedural animation to turn a node toward.
    for (std::size_t i = 0; i < count; ++i) {
        if (eng::GameObject* node = WeaponPositionTransform[i].get()) {
            _storedLocalPositions[i] = node->transform().localPosition();
            _storedLocalRotations[i] = node->transform().localRotation();
        }
    }
    WeaponPositionsLengh = static_cast<int>(count);
}

// The new entry has no node yet, so positionNode returns null for it, and its rest pose is a
// placeholder until StoreLocalTransform runs with a node linked.
void WeaponAimRotationCenter::CreateWeaponPositionReference(const std::string& name) {
    WeaponPositionName.push_back(name);
    WeaponPositionTransform.emplace_back();
    ID.push_back(static_cast<int>(ID.size()));
    _storedLocalPositions.emplace_back();
    _storedLocalRotations.push_back(eng::Quat::identity());
    WeaponPositionsLengh = static_cast<int>(WeaponPositionTransform.size());
}

void WeaponAimRotationCenter::RemoveWeaponPositionReference(int index) {
    if (index < 0 || index >= static_cast<int>(WeaponPositionTransform.size())) {
        eng::log::warning("No weapon aim position at index " + std::to_string(index) + "; nothing removed");
        return;
    }
    // Checked per list because lengths can differ: the rest poses are empty until stored. Later
    // entries move down, so after removing 1 the old 2 is at 1.
    const auto eraseAt = [index](auto& list) {
        if (index < static_cast<int>(list.size())) list.erase(list.begin() + index);
    };
    eraseAt(WeaponPositionName);
    eraseAt(WeaponPositionTransform);
    eraseAt(ID);
    eraseAt(_storedLocalPositions);
    eraseAt(_storedLocalRotations);
    WeaponPositionsLengh = static_cast<int>(WeaponPositionTransform.size());
}

eng::GameObject* WeaponAimRotationCenter::positionNode(int index) const {
    if (index < 0 || index >= static_cast<int>(WeaponPositionTransform.size())) return nullptr;
    return WeaponPositionTransform[static_cast<std::size_t>(index)].get();
}

}  // namespace game
