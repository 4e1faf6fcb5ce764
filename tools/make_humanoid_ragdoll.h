#pragma once
// The humanoid generator's ragdoll rig: eleven bodies on the skeleton (hips, chest, head, upper and lower
// arms, upper and lower legs), each a kinematic Rigidbody with one collider on its bone object and a joint
// to the body of the nearest bone above it. While the character is animated the bodies follow their bones;
// the ragdoll controller makes them dynamic to let the figure fall, and physics then owns those bones.
//
// Shapes are measured on the rest skeleton (root at the feet, facing +Z, every rest rotation the identity,
// so a bone's local axes are the root's). The masses are the usual shares of a 70 kg adult. Joint limits
// are turns away from the pose the joint was built in, in degrees; elbows and knees are hinges.
//
// The bodies sit on the "Ragdoll" layer, written as its number so a template loads in any world. That layer
// meets only the level's solid ground and walls and other ragdoll parts: never the character's own capsule
// ("Player"), other characters, vehicles, bullets or trigger volumes (assets/settings/project.json).
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "generator_options.h"
#include "make_humanoid_pose.h"

namespace ragdoll {

using humanoid::idx;
using humanoid::kBones;
using humanoid::kSkeleton;
using eng::HumanBone;
using eng::Vec3;

inline constexpr int kRagdollLayer = 16;  // "Ragdoll" in the project's layer table

enum class JointKind { Spine, Neck, Shoulder, Elbow, Hip, Knee };

struct CharacterLimits {
    float twistMin, twistMax, swing1, swing2;
};

// Ball joints twist about the bone's length and swing about `swingAxis` (swing1) and the third axis
// (swing2). Hinges turn the limb about its X axis against its parent, as the clips do: a forearm bends
// forward at negative angles, a shin back at positive ones.
struct JointDesign {
    bool hinge = false;
    CharacterLimits ball{};
    Vec3 swingAxis{};
    float hingeMin = 0, hingeMax = 0;
};

inline JointDesign jointDesign(JointKind kind) {
    switch (kind) {
        case JointKind::Spine: return {false, {-25, 25, 30, 20}, {1, 0, 0}};      // swing1: bend forward and back
        case JointKind::Neck: return {false, {-45, 45, 40, 30}, {1, 0, 0}};       // swing1: nod
        case JointKind::Shoulder: return {false, {-60, 60, 75, 85}, {0, 0, 1}};   // swing1: raise sideways
        case JointKind::Hip: return {false, {-30, 30, 80, 40}, {1, 0, 0}};        // swing1: swing forward and back
        case JointKind::Elbow: return {true, {}, {}, -145, 4};  // a little past straight, so a straight arm is not on its stop
        case JointKind::Knee: return {true, {}, {}, -4, 140};
    }
    return {};
}

enum class ShapeKind { Box, Sphere, Capsule };

// One body of the rig. A limb's capsule runs along its bone from `startOut` before the bone's origin to
// `endOut` past the origin of `end` (the next bone down the limb). The trunk's boxes and the head's sphere
// give their centre and size in the bone's axes.
struct Part {
    HumanBone bone;
    float mass;  // kilograms
    ShapeKind shape;
    std::optional<JointKind> joint;  // none: the root of the rig
    HumanBone end = HumanBone::Hips;
    float radius = 0, startOut = 0, endOut = 0;
    Vec3 center{}, size{};
    Vec3 anchor{};  // where the joint turns, in the bone's axes
};

using Parts = std::array<Part, 11>;

// Hips and chest, head, arms, legs; each parent body before its children.
inline Parts parts(const std::array<Vec3, kBones>& rest) {
    using B = HumanBone;
    auto at = [&](B b) { return rest[idx(b)]; };
    // The hips box runs from below the hip joints up to the chest; the chest box up to the neck, just
    // inside the shoulders so the upper arms hang free of it.
    const float hipsBottom = at(B::LeftUpperLeg).y - 0.07f, hipsTop = at(B::Chest).y;
    const float neck = at(B::Neck).y;
    const Part hips{B::Hips, 19.5f, ShapeKind::Box, std::nullopt, B::Hips, 0, 0, 0,
                    {0, (hipsBottom + hipsTop) / 2 - at(B::Hips).y, 0},
                    {2 * (std::fabs(at(B::LeftUpperLeg).x) + 0.05f), hipsTop - hipsBottom, 0.2f}};
    const Part chest{B::Chest, 15.2f, ShapeKind::Box, JointKind::Spine, B::Chest, 0, 0, 0,
                     {0, (neck - hipsTop) / 2, 0},
                     {2 * (std::fabs(at(B::LeftUpperArm).x) - 0.06f), neck - hipsTop, 0.22f}};
    // The head's ball sits on the top of the neck; the joint turns at the neck's base.
    const Part head{B::Head, 5.7f, ShapeKind::Sphere, JointKind::Neck, B::Head, 0.11f, 0, 0, {0, 0.11f, 0.01f},
                    {}, at(B::Neck) - at(B::Head)};
    auto limb = [](B bone, B end, float mass, JointKind joint, float radius, float startOut, float endOut) {
        return Part{bone, mass, ShapeKind::Capsule, joint, end, radius, startOut, endOut};
    };
    return {hips,
            chest,
            head,
            limb(B::LeftUpperArm, B::LeftLowerArm, 2.0f, JointKind::Shoulder, 0.05f, 0.02f, 0.02f),
            limb(B::LeftLowerArm, B::LeftHand, 1.5f, JointKind::Elbow, 0.04f, 0.02f, 0.08f),  // half the hand
            limb(B::RightUpperArm, B::RightLowerArm, 2.0f, JointKind::Shoulder, 0.05f, 0.02f, 0.02f),
            limb(B::RightLowerArm, B::RightHand, 1.5f, JointKind::Elbow, 0.04f, 0.02f, 0.08f),
            limb(B::LeftUpperLeg, B::LeftLowerLeg, 7.0f, JointKind::Hip, 0.08f, 0.04f, 0.02f),
            limb(B::LeftLowerLeg, B::LeftFoot, 4.3f, JointKind::Knee, 0.06f, 0.02f, 0.07f),  // down to the sole
            limb(B::RightUpperLeg, B::RightLowerLeg, 7.0f, JointKind::Hip, 0.08f, 0.04f, 0.02f),
            limb(B::RightLowerLeg, B::RightFoot, 4.3f, JointKind::Knee, 0.06f, 0.02f, 0.07f)};
}

inline const Part* partOn(const Parts& all, size_t bone) {
    for (const Part& p : all)
        if (idx(p.bone) == bone) return &p;
    return nullptr;
}

// The body a bone's joint holds on to: the nearest bone above it that carries one.
inline size_t parentBody(const Parts& all, size_t bone) {
    int b = kSkeleton[bone].parent;
    while (b > 0 && !partOn(all, static_cast<size_t>(b))) b = kSkeleton[static_cast<size_t>(b)].parent;
    return static_cast<size_t>(b < 0 ? 0 : b);
}

using NumberText = std::string (*)(float, int);
using VectorText = std::string (*)(Vec3);

inline std::string colliderText(const Part& p, const std::array<Vec3, kBones>& rest, NumberText num, VectorText vec) {
    auto n = [&](float v) { return num(v, 3); };
    switch (p.shape) {
        case ShapeKind::Box:
            return "{\"type\": \"BoxCollider\", \"center\": " + vec(p.center) + ", \"size\": " + vec(p.size) + "}";
        case ShapeKind::Sphere:
            return "{\"type\": \"SphereCollider\", \"center\": " + vec(p.center) + ", \"radius\": " + n(p.radius) + "}";
        case ShapeKind::Capsule: break;
    }
    const Vec3 toEnd = rest[idx(p.end)] - rest[idx(p.bone)];
    const Vec3 along = normalize(toEnd);
    const Vec3 from = along * -p.startOut, to = toEnd + along * p.endOut;
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (std::fabs(along[a]) > std::fabs(along[axis])) axis = a;
    return "{\"type\": \"CapsuleCollider\", \"center\": " + vec((from + to) * 0.5f) + ", \"radius\": " +
           n(p.radius) + ", \"height\": " + n(length(to - from)) + ", \"direction\": " + std::to_string(axis) + "}";
}

inline std::string jointText(const Part& p, const std::array<Vec3, kBones>& rest, size_t connected, NumberText num,
                             VectorText vec) {
    auto n = [&](float v) { return num(v, 1); };
    const JointDesign design = jointDesign(*p.joint);
    // Limbs twist about their length (down the bone); the trunk and the head about the spine.
    const Vec3 twist = p.shape == ShapeKind::Capsule ? normalize(rest[idx(p.end)] - rest[idx(p.bone)]) : Vec3{0, 1, 0};
    const std::string common = "\"connectedBody\": " + generator::text(kSkeleton[connected].name) +
                               ", \"anchor\": " + vec(p.anchor);
    if (design.hinge)
        return "{\"type\": \"HingeJoint\", " + common + ", \"axis\": [1, 0, 0], \"useLimits\": true, \"limits\": {\"min\": " +
               n(design.hingeMin) + ", \"max\": " + n(design.hingeMax) + "}}";
    return "{\"type\": \"CharacterJoint\", " + common + ", \"axis\": " + vec(twist) + ", \"swingAxis\": " +
           vec(design.swingAxis) + ", \"twistLimits\": {\"min\": " + n(design.ball.twistMin) + ", \"max\": " +
           n(design.ball.twistMax) + "}, \"swing1Limit\": " + n(design.ball.swing1) + ", \"swing2Limit\": " +
           n(design.ball.swing2) + "}";
}

// What a bone object of the body template adds for the rig: its id (the joints below name it), the
// ragdoll layer and its body, collider and joint. Empty for a bone without a body.
inline std::string boneFields(size_t bone, const std::array<Vec3, kBones>& rest, NumberText num, VectorText vec) {
    const Parts all = parts(rest);
    const Part* p = partOn(all, bone);
    if (!p) return "";
    std::string out = ", \"id\": " + generator::text(kSkeleton[bone].name) + ", \"layer\": " +
                      std::to_string(kRagdollLayer) + ", \"components\": [{\"type\": \"Rigidbody\", \"mass\": " +
                      num(p->mass, 2) + ", \"isKinematic\": true}, " + colliderText(*p, rest, num, vec);
    if (p->joint) out += ", " + jointText(*p, rest, parentBody(all, bone), num, vec);
    return out + "]";
}

}  // namespace ragdoll
