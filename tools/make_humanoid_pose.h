#pragma once
// The humanoid generator's figure and its poses: the standard skeleton, a pose of it (local bone turns and
// the hips' position in root space), two-bone reaches for legs and arms, key poses eased into each other,
// and gait cycles whose planted feet travel back at the body's speed.
//
// The root is at the feet, facing +Z with Y up (left-handed: the figure's left is -X); every bone's rest
// rotation is the identity, so a pose's turns are turns away from the rest pose.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/avatar.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace humanoid {

using eng::HumanBone;
using eng::Quat;
using eng::Vec3;

constexpr float kPi = 3.14159265f;
constexpr int kBones = eng::kHumanBoneCount;

// --- Skeleton ----------------------------------------------------------------------------------------

struct BoneDef {
    const char* name;
    int parent;   // index in kSkeleton, -1: the root
    Vec3 offset;  // rest position in the parent
};

// In HumanBone order. About 1.81 m to the top of the head; legs 0.43 + 0.42 m, arms 0.29 + 0.26 m.
inline const std::array<BoneDef, kBones> kSkeleton = {{
    {"Hips", -1, {0, 0.98f, 0}},
    {"Spine", 0, {0, 0.10f, 0}},
    {"Chest", 1, {0, 0.14f, 0}},
    {"UpperChest", 2, {0, 0.14f, 0}},
    {"Neck", 3, {0, 0.15f, 0}},
    {"Head", 4, {0, 0.08f, 0}},
    {"LeftShoulder", 3, {-0.06f, 0.10f, 0}},
    {"LeftUpperArm", 6, {-0.16f, 0, 0}},
    {"LeftLowerArm", 7, {0, -0.29f, 0}},
    {"LeftHand", 8, {0, -0.26f, 0}},
    {"RightShoulder", 3, {0.06f, 0.10f, 0}},
    {"RightUpperArm", 10, {0.16f, 0, 0}},
    {"RightLowerArm", 11, {0, -0.29f, 0}},
    {"RightHand", 12, {0, -0.26f, 0}},
    {"LeftUpperLeg", 0, {-0.10f, -0.05f, 0}},
    {"LeftLowerLeg", 14, {0, -0.43f, 0}},
    {"LeftFoot", 15, {0, -0.42f, 0}},
    {"LeftToes", 16, {0, -0.06f, 0.13f}},
    {"RightUpperLeg", 0, {0.10f, -0.05f, 0}},
    {"RightLowerLeg", 18, {0, -0.43f, 0}},
    {"RightFoot", 19, {0, -0.42f, 0}},
    {"RightToes", 20, {0, -0.06f, 0.13f}},
}};

constexpr size_t idx(HumanBone b) { return static_cast<size_t>(b); }

inline std::string bonePath(size_t bone) {
    std::string path = kSkeleton[bone].name;
    for (int p = kSkeleton[bone].parent; p >= 0; p = kSkeleton[static_cast<size_t>(p)].parent)
        path = std::string(kSkeleton[static_cast<size_t>(p)].name) + "/" + path;
    return path;
}

// Upper-body bones: the spine and everything on it (what the armed layer's mask covers).
inline bool upperBody(size_t bone) {
    for (int b = static_cast<int>(bone); b >= 0; b = kSkeleton[static_cast<size_t>(b)].parent)
        if (b == static_cast<int>(idx(HumanBone::Spine))) return true;
    return false;
}

// --- Poses -------------------------------------------------------------------------------------------

struct Pose {
    std::array<Quat, kBones> turn;  // local rotations
    Vec3 hips = kSkeleton[0].offset;
    Pose() { turn.fill(Quat::identity()); }
    Quat& operator[](HumanBone b) { return turn[idx(b)]; }
    const Quat& operator[](HumanBone b) const { return turn[idx(b)]; }
};

inline Quat e(float x, float y = 0, float z = 0) { return eng::euler(x, y, z); }

enum class Side { Left, Right };
inline float sign(Side s) { return s == Side::Left ? -1.0f : 1.0f; }
inline HumanBone pick(Side s, HumanBone left, HumanBone right) { return s == Side::Left ? left : right; }

// Turns thigh and shin so the ankle reaches `ankle` (root space) with the knee toward the front, and pitches
// the foot by `footPitch` degrees in root space (heel up for > 0; the toes stay flat on the ground).
inline void reachLeg(Pose& p, Side s, Vec3 ankle, float footPitch) {
    const HumanBone thigh = pick(s, HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg);
    const HumanBone shin = pick(s, HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg);
    const HumanBone foot = pick(s, HumanBone::LeftFoot, HumanBone::RightFoot);
    const HumanBone toes = pick(s, HumanBone::LeftToes, HumanBone::RightToes);
    const Quat hips = p[HumanBone::Hips];
    const Vec3 joint = p.hips + hips * kSkeleton[idx(thigh)].offset;
    const Vec3 d = inverse(hips) * (ankle - joint);
    const float l1 = length(kSkeleton[idx(shin)].offset), l2 = length(kSkeleton[idx(foot)].offset);
    const float dist = eng::mathf::clamp(length(d), 0.1f, (l1 + l2) * 0.9995f);
    const Vec3 dir = normalize(d);
    const float a = std::acos(eng::mathf::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.0f, 1.0f));
    Vec3 front = Vec3::forward() - dir * dot(Vec3::forward(), dir);
    front = sqrLength(front) > 1e-6f ? normalize(front) : Vec3::forward();
    const Vec3 thighDir = dir * std::cos(a) + front * std::sin(a);
    const Vec3 shinDir = normalize(dir * dist - thighDir * l1);
    p[thigh] = eng::fromToRotation(Vec3::down(), thighDir);
    p[shin] = eng::fromToRotation(Vec3::down(), inverse(p[thigh]) * shinDir);
    p[foot] = inverse(hips * p[thigh] * p[shin]) * e(footPitch);
    p[toes] = e(-footPitch * 0.8f);
}

// Root-space ankle of a foot whose toe joint rests at `contact` with the heel raised by `pitch` degrees.
inline Vec3 ankleFromToes(Vec3 contact, float pitch) {
    return contact - e(pitch) * kSkeleton[idx(HumanBone::LeftToes)].offset;
}

constexpr float kAnkleHeight = 0.08f;

struct ArmPose {
    Vec3 upper, lower, hand;  // Euler degrees of the left arm; the right arm mirrors y and z
};
inline void setArm(Pose& p, Side s, ArmPose a) {
    const float m = s == Side::Left ? 1.0f : -1.0f;
    p[pick(s, HumanBone::LeftUpperArm, HumanBone::RightUpperArm)] = e(a.upper.x, a.upper.y * m, a.upper.z * m);
    p[pick(s, HumanBone::LeftLowerArm, HumanBone::RightLowerArm)] = e(a.lower.x, a.lower.y * m, a.lower.z * m);
    p[pick(s, HumanBone::LeftHand, HumanBone::RightHand)] = e(a.hand.x, a.hand.y * m, a.hand.z * m);
}

// Arms hanging relaxed: slightly out from the body, elbows a little bent.
inline const ArmPose kArmsDown{{3, 0, -7}, {-12, 0, 0}, {0, 0, 0}};

// Standing on both feet: hips at `hipsY`, ankles at (+-width, z).
inline Pose standing(float hipsY = 0.915f, float width = 0.11f, float leftZ = 0, float rightZ = 0) {
    Pose p;
    p.hips = {0, hipsY, 0};
    reachLeg(p, Side::Left, {-width, kAnkleHeight, leftZ}, 0);
    reachLeg(p, Side::Right, {width, kAnkleHeight, rightZ}, 0);
    setArm(p, Side::Left, kArmsDown);
    setArm(p, Side::Right, kArmsDown);
    return p;
}

// The armed upper body: the right hand holds the grip in front of the chest, the left supports it.
inline void armedArms(Pose& p, float aimPitch = 0) {
    setArm(p, Side::Right, {{-72 - aimPitch, 14, -4}, {-28, 0, 0}, {8, 0, 0}});
    setArm(p, Side::Left, {{-62 - aimPitch, 32, 0}, {-58, 0, 0}, {0, 0, 0}});
    p[HumanBone::UpperChest] = e(0, 8, 0);
    p[HumanBone::Head] = e(0, -6, 0);
}

inline float smooth(float u) { return 0.5f - 0.5f * std::cos(kPi * eng::mathf::clamp01(u)); }
inline float frac(float x) { return x - std::floor(x); }

inline Pose mix(const Pose& a, const Pose& b, float u) {
    Pose out;
    for (size_t i = 0; i < static_cast<size_t>(kBones); ++i) out.turn[i] = eng::slerp(a.turn[i], b.turn[i], u);
    out.hips = lerp(a.hips, b.hips, u);
    return out;
}

// Key poses eased one into the next.
inline Pose keyed(const std::vector<std::pair<float, Pose>>& keys, float t) {
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first)
            return mix(keys[i - 1].second, keys[i].second,
                       smooth((t - keys[i - 1].first) / (keys[i].first - keys[i - 1].first)));
    return keys.back().second;
}

// --- Gaits -------------------------------------------------------------------------------------------

struct Gait {
    Vec3 heading = Vec3::forward();  // travel direction in root space
    float speed = 1.5f;              // m/s
    float period = 0.9f;             // one cycle: a left and a right step
    float duty = 0.58f;              // share of the cycle each foot is planted
    float hipsY = 0.9f;
    float bob = 0.02f;               // > 0: highest at mid-stance (walking); < 0: highest in flight (running)
    float lift = 0.12f;              // swing ankle height above its path
    float heelRise = 25;             // degrees at toe-off
    float centre = -0.04f;           // stance middle along the heading, ankle from under the hip
    float width = 0.1f;              // ankles from the middle
    float lean = 0;                  // whole-body roll into a turn, degrees (+: to the right)
    float torsoPitch = 3;
    float armSwing = 18, elbow = 15;
    float hipYaw = 6;
    bool armed = false;
};

// Stance length: how far a planted foot travels back under the body.
inline float stride(const Gait& g) { return g.speed * g.duty * g.period; }

// The toe joint's path: on the ground it moves back at the body's speed; in the air it swings forward.
inline void placeFoot(const Gait& g, Pose& p, Side s, float phase) {
    const float S = stride(g);
    Vec3 centre = Vec3{sign(s) * g.width, kAnkleHeight, 0} + g.heading * g.centre +
                  kSkeleton[idx(HumanBone::LeftToes)].offset;
    // Side-stepping: the feet keep apart by more than a stance so they never cross.
    const float lateral = std::abs(g.heading.x);
    centre.x += sign(s) * lateral * S * 0.5f;
    const Vec3 front = centre + g.heading * (S * 0.5f), back = centre - g.heading * (S * 0.5f);
    const float rise = g.heading.z > 0.5f ? g.heelRise : 0.0f;
    auto heel = [&](float u) { return rise * smooth((u - 0.7f) / 0.3f); };
    if (phase < g.duty) {
        const float u = phase / g.duty;
        reachLeg(p, s, ankleFromToes(lerp(front, back, u), heel(u)), heel(u));
        return;
    }
    const float q = (phase - g.duty) / (1 - g.duty);
    const Vec3 from = ankleFromToes(back, rise), to = ankleFromToes(front, 0);
    const Vec3 ankle = lerp(from, to, smooth(q)) + Vec3::up() * (g.lift * std::sin(kPi * q));
    reachLeg(p, s, ankle, rise * (1 - smooth(q * 1.6f)) - 10 * std::sin(kPi * q));
}

inline Pose gaitPose(const Gait& g, float t) {
    const float phase = t / g.period;
    const float left = frac(phase), right = frac(phase + 0.5f);
    Pose p;
    const float mid = std::cos(4 * kPi * (left - g.duty * 0.5f));  // 1 at each mid-stance
    const float yaw = g.hipYaw * std::cos(2 * kPi * left);          // the hip of the front foot leads
    const float lean = g.lean * kPi / 180;
    p.hips = {std::sin(lean) * g.hipsY, g.hipsY + g.bob * mid, 0};
    p[HumanBone::Hips] = e(g.torsoPitch * 0.3f, yaw, -g.lean);
    placeFoot(g, p, Side::Left, left);
    placeFoot(g, p, Side::Right, right);
    p[HumanBone::Spine] = e(g.torsoPitch * 0.4f, -yaw * 0.5f, 0);
    p[HumanBone::Chest] = e(g.torsoPitch * 0.3f, -yaw * 0.6f, 0);
    p[HumanBone::UpperChest] = e(g.bob * -20 * mid, -yaw * 0.4f, 0);
    p[HumanBone::Neck] = e(-g.torsoPitch * 0.5f, 0, g.lean * 0.3f);
    p[HumanBone::Head] = e(-g.torsoPitch * 0.4f, yaw * 0.3f, g.lean * 0.3f);
    if (g.armed) {
        armedArms(p);
        return p;
    }
    // The arm swings against its leg: back when its foot is in front.
    const float f = std::cos(2 * kPi * left);
    const float swing = g.armSwing;
    setArm(p, Side::Left, {{3 + swing * f, 0, -8}, {-g.elbow - 0.4f * g.armSwing * std::max(0.0f, -f), 0, 0}, {}});
    setArm(p, Side::Right, {{3 - swing * f, 0, -8}, {-g.elbow - 0.4f * g.armSwing * std::max(0.0f, f), 0, 0}, {}});
    return p;
}

inline Gait walk() { return {}; }
inline Gait run() {
    Gait g;
    g.speed = 4.5f;
    g.period = 0.68f;
    g.duty = 0.3f;
    g.hipsY = 0.875f;
    g.bob = -0.02f;
    g.lift = 0.24f;
    g.heelRise = 38;
    g.centre = -0.08f;
    g.torsoPitch = 12;
    g.armSwing = 34;
    g.elbow = 80;
    g.hipYaw = 9;
    return g;
}
inline Gait crouchWalk() {
    Gait g;
    g.period = 0.95f;
    g.duty = 0.6f;
    g.hipsY = 0.62f;
    g.bob = 0.012f;
    g.lift = 0.1f;
    g.heelRise = 15;
    g.centre = 0.02f;
    g.width = 0.13f;
    g.torsoPitch = 28;
    g.armSwing = 10;
    g.elbow = 45;
    return g;
}
// The armed set: the upper body holds the gun, the legs walk (1.5 m/s) or run (3 m/s) in any direction.
inline Gait armed(Vec3 heading, bool running) {
    Gait g = running ? run() : walk();
    g.armed = true;
    g.heading = heading;
    g.hipYaw = 3;
    if (running) {
        g.speed = 3;
        g.period = 0.62f;
        g.duty = 0.36f;
        g.hipsY = 0.87f;
        g.lift = 0.18f;
        g.torsoPitch = 6;
        g.centre = heading.z > 0.5f ? -0.06f : 0.0f;
    }
    if (std::abs(heading.x) > 0.5f) {  // side steps: short and quick so the feet stay apart
        g.period = running ? 0.36f : 0.52f;
        g.duty = running ? 0.4f : 0.5f;
        g.width = 0.05f;
        g.hipsY = running ? 0.83f : 0.85f;
        g.lift = 0.08f;
        g.centre = 0;
        g.bob = 0.01f;
    }
    if (heading.z < -0.5f) g.centre = 0.02f;
    return g;
}

// --- Reaching with the arms --------------------------------------------------------------------------

// A bone's place in root space under a pose.
struct Placed {
    Vec3 position;
    Quat rotation;
};
inline Placed placed(const Pose& p, HumanBone bone) {
    const size_t b = idx(bone);
    const int parent = kSkeleton[b].parent;
    if (parent < 0) return {p.hips, p.turn[b]};
    const Placed up = placed(p, static_cast<HumanBone>(parent));
    return {up.position + up.rotation * kSkeleton[b].offset, up.rotation * p.turn[b]};
}

// Turns upper and lower arm so the wrist reaches `wrist` (root space), the elbow bending toward `elbow` (a
// root-space direction, e.g. down and out), and turns the hand to `hand` in root space. The trunk must be
// posed first: the reach starts at the shoulder where the trunk put it.
inline void reachArm(Pose& p, Side s, Vec3 wrist, Vec3 elbow, Quat hand = Quat::identity()) {
    const HumanBone upper = pick(s, HumanBone::LeftUpperArm, HumanBone::RightUpperArm);
    const HumanBone lower = pick(s, HumanBone::LeftLowerArm, HumanBone::RightLowerArm);
    const HumanBone palm = pick(s, HumanBone::LeftHand, HumanBone::RightHand);
    const Placed shoulder = placed(p, pick(s, HumanBone::LeftShoulder, HumanBone::RightShoulder));
    const Vec3 joint = shoulder.position + shoulder.rotation * kSkeleton[idx(upper)].offset;
    const Quat back = inverse(shoulder.rotation);
    const Vec3 d = back * (wrist - joint);
    const float l1 = length(kSkeleton[idx(lower)].offset), l2 = length(kSkeleton[idx(palm)].offset);
    const float dist = eng::mathf::clamp(length(d), 0.08f, (l1 + l2) * 0.9995f);
    const Vec3 dir = normalize(d);
    const float a = std::acos(eng::mathf::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.0f, 1.0f));
    const Vec3 hint = back * elbow;
    Vec3 bend = hint - dir * dot(hint, dir);
    bend = sqrLength(bend) > 1e-6f ? normalize(bend) : Vec3::down();
    const Vec3 upperDir = dir * std::cos(a) + bend * std::sin(a);
    const Vec3 lowerDir = normalize(dir * dist - upperDir * l1);
    p[upper] = eng::fromToRotation(Vec3::down(), upperDir);
    p[lower] = eng::fromToRotation(Vec3::down(), inverse(p[upper]) * lowerDir);
    p[palm] = inverse(shoulder.rotation * p[upper] * p[lower]) * hand;
}

}  // namespace humanoid
