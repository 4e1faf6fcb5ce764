#pragma once
// Humanoid skeletons: a character's bones are ordinary scene objects under its root. An Avatar names which
// bone object (by path from the animator's object, "Hips/Spine/Chest") plays each humanoid part, so game
// code and IK ask for "the left hand" without knowing how a model names its bones.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Transform;

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
};
inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::RightToes) + 1;

// The data names of the parts: "hips", "spine", ..., "leftUpperArm", "rightToes".
std::string_view humanBoneName(HumanBone bone);
// False for a name that is no humanoid part.
bool humanBoneFromName(std::string_view name, HumanBone& out);

struct AvatarBone {
    std::string human;  // a humanoid part name, "leftHand"
    std::string path;   // the bone object's path below the animator's object
};

// A shared data asset: {"type": "Avatar", "bones": [{"human": "hips", "path": "Hips"}, ...]}.
struct Avatar {
    std::vector<AvatarBone> bones;
};

using HumanBoneTable = std::array<Transform*, kHumanBoneCount>;

// Finds the avatar's bones below `root`; a part with an unknown name or a path that leads nowhere logs
// one warning line and stays empty.
HumanBoneTable bindHumanBones(const Avatar& avatar, Transform& root);

}  // namespace eng
