/*
 * Turns an avatar's list of part names and object paths into a table of bone transforms indexed by
 * HumanBone. bindHumanBones resolves each name through humanBoneFromName, then looks up the path
 * below the root. An entry that fails either step is skipped, so callers must expect null slots.
 */
#include "platform/anim/avatar.h"

#include "platform/core/log.h"
#include "platform/scene/object.h"

namespace eng {

namespace {
// Must stay in the order of HumanBone, since both conversions use the enum value as the index
// here.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "hips",          "spine",         "chest",        "upperChest",    "neck",          "head",
    "leftShoulder",  "leftUpperArm",  "leftLowerArm", "leftHand",      "rightShoulder", "rightUpperArm",
    "rightLowerArm", "rightHand",     "leftUpperLeg", "leftLowerLeg",  "leftFoot",      "leftToes",
    "rightUpperLeg", "rightLowerLeg", "rightFoot",    "rightToes",
};
}  // namespace

std::string_view humanBoneName(HumanBone bone) { return kNames[static_cast<size_t>(bone)]; }

bool humanBoneFromName(std::string_view name, HumanBone& out) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            out = static_cast<HumanBone>(i);
            return true;
        }
    }
    return false;
}

HumanBoneTable bindHumanBones(const Avatar& avatar, Transform& root) {
    HumanBoneTable table{};
    for (const AvatarBone& b : avatar.bones) {
        HumanBone part{};
        if (!humanBoneFromName(b.human, part)) {
            log::warning("Avatar of \"" + root.gameObject().name() + "\": no humanoid part \"" + b.human + "\"");
            continue;
        }
        // An empty path binds the root itself.
        Transform* bone = b.path.empty() ? &root : root.find(b.path);
        if (!bone) {
            log::warning("Avatar of \"" + root.gameObject().name() + "\": no bone at \"" + b.path + "\" for " +
                         b.human);
            continue;
        }
        // When two entries name the same part, the later one that resolves wins.
        table[static_cast<size_t>(part)] = bone;
    }
    return table;
}

}  // namespace eng
