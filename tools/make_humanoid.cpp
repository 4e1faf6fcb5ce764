// Humanoid generator: writes our skinned low-poly person, its clips and the player's animator controller.
//
//   make_humanoid [--seed N] --out DIR
//
// DIR is an asset root; below it the tool writes anim/humanoid_avatar.json, anim/player_controller.json,
// anim/humanoid_viewer_controller.json, anim/clips/humanoid_*.json, the five body templates in templates/
// with their skinned meshes (anim/<template>_body.json) and scenes/humanoid_viewer.json. The same seed
// always gives the same bytes; the seed picks the civilian's clothes.
//
// The figure: every bone is a scene object; the root draws one skinned mesh of tapered tubes, ellipsoids
// and a few boxes, each vertex on one bone or blended between two at the joints. Clips are sampled from
// pose functions (make_humanoid_pose.h, make_humanoid_moves.h); walking, running and crouching place the
// feet by two-bone IK on a ground path that moves back at the body's speed, so planted feet do not slide.
// Every clip also records where its root goes (its root motion); the body itself plays in place.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/avatar.h"
#include "platform/core/random.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "generator_options.h"
#include "make_humanoid_body.h"
#include "make_humanoid_moves.h"
#include "make_humanoid_pose.h"
#include "make_humanoid_ragdoll.h"

namespace {

using namespace humanoid;

// --- Text --------------------------------------------------------------------------------------------

// Numbers with a fixed count of decimals (trailing zeros dropped), so float noise never reaches the files.
std::string num(float v, int decimals = 4) {
    // Digits are rounded first and trimmed after: 0.5 prints as "0.5000" and comes out as "0.5",
    // and 2 as "2". The buffer length goes to snprintf, so a huge value would be cut short rather
    // than written past the end.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, static_cast<double>(v));
    std::string out = digits;
    // Zeros may be dropped only behind a decimal point. With `decimals` at 0 the text has no
    // point, and without this test "100" would shrink to "1".
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    // A tiny negative value such as -0.00001 rounds to "-0.0000" and is trimmed to "-0". Turning
    // that into "0" keeps the sign of float noise out of the output as well.
    return out == "-0" ? "0" : out;
}
using generator::text;
// Three decimals here against four in num()'s default, so a position given in metres is written to
// the millimetre.
std::string vec(Vec3 v) { return "[" + num(v.x, 3) + ", " + num(v.y, 3) + ", " + num(v.z, 3) + "]"; }

// --- Clips -------------------------------------------------------------------------------------------

struct Event {
    // Seconds from the start of the clip, not a share of its length. The punches put their hit
    // event at 0.24, the same time as the key where the strike pose is reached.
    float time;
    std::string function;
};

// Everything clipText() needs to write one clip file. looping(), cycle() and oneShot() fill it in,
// and clips() gathers the results into one list that feeds both the clip files and the viewer's
// controller.
struct ClipRecipe {
    std::string file;  // below anim/clips/
    float length = 1;
    bool loop = true;
    // This counts the steps, not the samples: both ends are sampled, so 24 gives 25 keys that are
    // length / 24 apart.
    int keys = 24;        // samples over the length
    // When set, clipText() leaves out the track of each bone that upperBody() refuses, so the clip
    // says nothing about those bones. The reload and bolt clips use it to play on the masked upper
    // layer while the base layer moves the legs.
    bool upperOnly = false;
    // Called with seconds from 0 to `length`. For a looping clip the pose at the end is taken from
    // time 0, so a periodic pose function should have a period that divides the length. The
    // function is stored and called long after it was made, so it must hold copies of what it
    // uses.
    std::function<Pose(float)> pose;
    std::vector<Event> events;
    // Root motion: a looping clip's root moves at `velocity` (root space, m/s); a one-shot's goes through
    // `travel` (none when empty) from where it starts.
    Vec3 velocity;
    std::function<Vec3(float)> travel;
};

// Two lists of equal length, with times[i] belonging to values[i] and times rising. curveText()
// reads the first value without a check, so a curve must not be empty.
struct Curve {
    std::vector<float> times, values;
};

// Keys with smooth (Catmull-Rom) tangents; a looping clip's tangents wrap round. A channel that never
// changes is written as one key.
std::string curveText(const Curve& c, bool loop, float length) {
    // The slopes look at neighbouring keys, so a curve that changes needs at least two of them.
    // Sampling from 0 to `keys` inclusive gives that for any `keys` of 1 or more.
    const size_t n = c.values.size();
    bool flat = true;
    // Each value is compared with the first one, not with its neighbour, so a slow drift over many
    // keys still counts as change. The limit is half of the fourth decimal, the last digit num()
    // writes here.
    for (float v : c.values) flat = flat && std::abs(v - c.values.front()) < 5e-5f;
    if (flat) return "[[0, " + num(c.values.front()) + "]]";
    std::string out = "[";
    for (size_t i = 0; i < n; ++i) {
        float slope = 0;
        if (i > 0 && i + 1 < n) {
            // The slope of the line between the two neighbours: values 0, 1, 4 at times 0, 1, 2
            // give the middle key (4 - 0) / (2 - 0) = 2.
            slope = (c.values[i + 1] - c.values[i - 1]) / (c.times[i + 1] - c.times[i - 1]);
        } else if (loop) {  // the last key repeats the first; their neighbours are n-2 and 1
            // Adding `length` moves key 1 into the next round, so the difference spans two steps
            // across the seam. With 24 steps over 3 s, times[1] is 0.125 and times[n - 2] is
            // 2.875, giving 0.125 + 3 - 2.875 = 0.25. The first and last key get the same slope,
            // and the loop passes its seam without a jerk.
            slope = (c.values[1] - c.values[n - 2]) / (c.times[1] + length - c.times[n - 2]);
        } else if (i == 0) {
            slope = (c.values[1] - c.values[0]) / (c.times[1] - c.times[0]);
        } else {
            slope = (c.values[n - 1] - c.values[n - 2]) / (c.times[n - 1] - c.times[n - 2]);
        }
        if (!loop && (i == 0 || i + 1 == n)) slope = 0;  // one-shot clips settle into their end poses
        // The slope is written twice, for the curve arriving at the key and leaving it, so there
        // is no kink at a key.
        out += (i ? ", [" : "[") + num(c.times[i]) + ", " + num(c.values[i]) + ", " + num(slope, 3) + ", " +
               num(slope, 3) + "]";
    }
    return out + "]";
}

float axis(Vec3 v, size_t i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// The root's path as the clip's root curves: a steady ramp for a loop, the sampled travel for a one-shot.
// Channels that stay at zero are left out, and a clip whose root stays put has no root curves at all.
std::string rootText(const ClipRecipe& c) {
    const char* names[3] = {"positionX", "positionY", "positionZ"};
    std::string out;
    for (size_t i = 0; i < 3; ++i) {
        std::string keys;
        if (c.loop) {
            // The ramp is linear, so two keys are enough: both slopes equal the speed. The slide,
            // at 3 m/s over 1 s, gives [[0, 0, 3, 3], [1, 3, 3, 3]]. Unlike the bone curves it
            // does not come back to its first value, since the end of the ramp is the distance
            // covered in one loop.
            const float v = axis(c.velocity, i);
            if (std::abs(v) < 1e-4f) continue;
            const std::string slope = num(v, 3);
            keys = "[[0, 0, " + slope + ", " + slope + "], [" + num(c.length) + ", " + num(v * c.length) + ", " +
                   slope + ", " + slope + "]]";
        } else if (c.travel) {
            Curve curve;
            float farthest = 0;
            // The travel is sampled at the same times as the poses in clipText(), so the root's
            // keys line up with the body's.
            for (int k = 0; k <= c.keys; ++k) {
                const float t = c.length * static_cast<float>(k) / static_cast<float>(c.keys);
                curve.times.push_back(t);
                curve.values.push_back(axis(c.travel(t), i));
                // Measured from zero rather than from the first sample, so a channel is dropped
                // only when the root never leaves the origin on that axis. A constant offset would
                // still be written, as one key.
                farthest = std::max(farthest, std::abs(curve.values.back()));
            }
            if (farthest < 1e-4f) continue;
            // Passing false for `loop` gives the path a zero slope at both ends, so the root
            // starts and stops at rest.
            keys = curveText(curve, false, c.length);
        } else {
            continue;
        }
        out += std::string(out.empty() ? "" : ",\n           ") + "\"" + names[i] + "\": " + keys;
    }
    // The text starts with its own comma because clipText() appends it straight after the closing
    // bracket of the tracks. An empty string therefore leaves valid JSON for a clip without root
    // motion.
    return out.empty() ? "" : ",\n  \"root\": {" + out + "}";
}

// `settle` may adjust each sampled pose before it is written (the floor contact below).
std::string clipText(const ClipRecipe& c, const std::function<void(Pose&)>& settle) {
    // One curve for each quaternion component of each bone, and three for the hips' position. All
    // poses are sampled first and the text is built afterwards, because each curve needs its
    // neighbouring keys for the slopes.
    std::array<std::array<Curve, 4>, kBones> rot{};
    std::array<Curve, 3> hips{};
    for (int k = 0; k <= c.keys; ++k) {
        const float t = c.length * static_cast<float>(k) / static_cast<float>(c.keys);
        // A loop's last key is the pose at time 0 again, though it is written at time `length`.
        // Sampling the pose at `length` could differ by rounding, and curveText() counts on the
        // last key repeating the first when it wraps the slopes.
        Pose p = c.pose(c.loop && k == c.keys ? 0.0f : t);
        // This has to run before the hips are read below: it may raise them, and the raised height
        // is what must reach the curves.
        settle(p);
        for (size_t b = 0; b < static_cast<size_t>(kBones); ++b) {
            Quat q = normalize(p.turn[b]);
            auto& r = rot[b];
            if (!r[3].values.empty()) {  // stay in one hemisphere so neighbouring keys blend the short way
                const Quat last{r[0].values.back(), r[1].values.back(), r[2].values.back(), r[3].values.back()};
                // q and -q are the same rotation, but the four components are written as separate
                // curves. Between two keys of opposite sign each component would pass through
                // zero, and the bone would swing the wrong way or collapse in between.
                if (dot(last, q) < 0) q = Quat{-q.x, -q.y, -q.z, -q.w};
            } else if (q.w < 0) {
                // The first key has no predecessor to follow, so its sign is fixed by taking w as
                // not negative. Later keys follow the key before them and may end up with a
                // negative w, as after a full turn.
                q = Quat{-q.x, -q.y, -q.z, -q.w};
            }
            const float parts[4] = {q.x, q.y, q.z, q.w};
            for (int i = 0; i < 4; ++i) {
                r[static_cast<size_t>(i)].times.push_back(t);
                r[static_cast<size_t>(i)].values.push_back(parts[i]);
            }
        }
        const float h[3] = {p.hips.x, p.hips.y, p.hips.z};
        for (int i = 0; i < 3; ++i) {
            hips[static_cast<size_t>(i)].times.push_back(t);
            hips[static_cast<size_t>(i)].values.push_back(h[i]);
        }
    }
    std::string out = "{\n  \"type\": \"AnimationClip\",\n  \"length\": " + num(c.length) +
                      ",\n  \"loop\": " + (c.loop ? "true" : "false") + ",\n  \"tracks\": [\n";
    // The separator stays empty until a track has been written. Choosing it by bone index instead
    // would leave a stray comma when `upperOnly` skips the first bones.
    std::string sep;
    for (size_t b = 0; b < static_cast<size_t>(kBones); ++b) {
        if (c.upperOnly && !upperBody(b)) continue;
        out += sep + "    {\"path\": " + text(bonePath(b));
        // Only the hips carry a position, since they move the whole figure. The other bones get
        // rotations alone and keep the offsets that boneText() writes into the templates.
        if (b == idx(HumanBone::Hips)) {
            const char* names[3] = {"positionX", "positionY", "positionZ"};
            for (size_t i = 0; i < 3; ++i)
                out += ",\n     \"" + std::string(names[i]) + "\": " + curveText(hips[i], c.loop, c.length);
        }
        const char* names[4] = {"rotationX", "rotationY", "rotationZ", "rotationW"};
        for (size_t i = 0; i < 4; ++i)
            out += ",\n     \"" + std::string(names[i]) + "\": " + curveText(rot[b][i], c.loop, c.length);
        out += "}";
        sep = ",\n";
    }
    out += "\n  ]" + rootText(c);
    if (!c.events.empty()) {
        out += ",\n  \"events\": [";
        for (size_t i = 0; i < c.events.size(); ++i)
            out += std::string(i ? ", " : "") + "{\"time\": " + num(c.events[i].time) +
                   ", \"function\": " + text(c.events[i].function) + "}";
        out += "]";
    }
    return out + "\n}\n";
}

// `loop` keeps its default of true here. oneShot() and the roll clip also start from this function
// and switch it off afterwards.
ClipRecipe looping(std::string file, float length, int keys, std::function<Pose(float)> pose, Vec3 velocity = {}) {
    ClipRecipe c;
    c.file = std::move(file);
    c.length = length;
    c.keys = keys;
    c.pose = std::move(pose);
    c.velocity = velocity;
    return c;
}

// The clip lasts exactly one gait period and the root moves at the gait's own heading and speed,
// which keeps the root motion in step with the feet. The gait is captured by value because the
// stored function outlives the argument.
ClipRecipe cycle(std::string file, const Gait& g) {
    return looping(std::move(file), g.period, 24, [g](float t) { return gaitPose(g, t); }, g.heading * g.speed);
}

// A one-shot clip through key poses; `travel` is where its root goes (nowhere when empty).
ClipRecipe oneShot(std::string file, float length, std::vector<std::pair<float, Pose>> keys,
                   std::vector<Event> events = {}, std::function<Vec3(float)> travel = {}, bool upperOnly = false) {
    // Twenty steps a second and at least four: 0.35 s gives 7 and 0.1 s would give 4. Rounding
    // matters, as 0.35f * 20 may fall just under 7 and be cut to 6. The clip contains samples of
    // the blended poses, so a key pose that falls between two samples is not written itself.
    ClipRecipe c = looping(std::move(file), length, std::max(4, static_cast<int>(std::lround(length * 20))),
                           [keys = std::move(keys)](float t) { return keyed(keys, t); });
    c.loop = false;
    c.events = std::move(events);
    c.travel = std::move(travel);
    c.upperOnly = upperOnly;
    return c;
}

// Root travel of `distance`, eased in and out between the times `from` and `to`.
std::function<Vec3(float)> glide(Vec3 distance, float from, float to) {
    // `to` must be greater than `from`, or the division fails. The code relies on smooth() to hold
    // its end values outside 0 to 1, as the time runs past both limits: with 0.1 and 0.26 the
    // argument is 0.5 at 0.18 s and 3.125 at 0.6 s.
    return [=](float t) { return distance * smooth((t - from) / (to - from)); };
}

// One breath takes 3 s, the length the idle clip is given in clips(), so the loop closes; change
// both together. The hips move between 0.911 and 0.919 m, and the breath enters the two arms with
// opposite signs so they do not swing as a pair.
Pose idlePose(float t) {
    const float breath = std::sin(2 * kPi * t / 3);
    Pose p = standing(0.915f + 0.004f * breath);
    p[HumanBone::UpperChest] = e(-1.5f * breath);
    p[HumanBone::Head] = e(1.0f * breath, 4 * std::sin(2 * kPi * t / 3 + 1));
    setArm(p, Side::Left, {{3 + breath, 0, -7}, {-12, 0, 0}, {}});
    setArm(p, Side::Right, {{3 - breath, 0, -7}, {-12, 0, 0}, {}});
    return p;
}

// The breath's period of 2 s must stay equal to the length passed for this clip in clips(), or the
// pose jumps at the seam.
Pose armedIdlePose(float t) {
    const float breath = std::sin(2 * kPi * t / 2);
    Pose p = standing(0.905f, 0.13f, 0.06f, -0.08f);
    armedArms(p, breath);
    return p;
}

// The period of 2.5 s matches the clip's length in clips(). The trunk pitches forward by 16 + 10 +
// 6 = 32 degrees, and neck and head take back 14 + 16 = 30, so the gaze stays almost level.
Pose crouchIdlePose(float t) {
    const float breath = std::sin(2 * kPi * t / 2.5f);
    Pose p;
    p.hips = {0, 0.6f + 0.004f * breath, 0};
    p[HumanBone::Hips] = e(16);
    // The hips' height and turn must be set before the legs: the ankle targets are places on the
    // ground, and the leg angles that reach them depend on where the hips are. Moving the hips
    // afterwards would carry the feet along.
    reachLeg(p, Side::Left, {-0.14f, kAnkleHeight, 0.12f}, 0);
    reachLeg(p, Side::Right, {0.14f, kAnkleHeight, -0.06f}, 0);
    p[HumanBone::Spine] = e(10);
    p[HumanBone::Chest] = e(6 - breath);
    p[HumanBone::Neck] = e(-14);
    p[HumanBone::Head] = e(-16);
    setArm(p, Side::Left, {{-30, 0, -6}, {-55, 0, 0}, {}});
    setArm(p, Side::Right, {{-26, 0, -6}, {-50, 0, 0}, {}});
    return p;
}

// The fighting guard the punches start from and return to: left foot forward, fists up.
Pose guard() {
    // The hips turn 18 degrees to the side while spine, chest and head turn back by 6 + 6 + 8 =
    // 20, so the face stays within 2 degrees of straight ahead. The punches start from this pose
    // and end in it, so a change here moves all of them.
    Pose p;
    p.hips = {0, 0.89f, 0};
    p[HumanBone::Hips] = e(4, 18);
    reachLeg(p, Side::Left, {-0.14f, kAnkleHeight, 0.16f}, 0);
    reachLeg(p, Side::Right, {0.14f, kAnkleHeight, -0.14f}, 0);
    p[HumanBone::Spine] = e(4, -6);
    p[HumanBone::Chest] = e(4, -6);
    p[HumanBone::Head] = e(-6, -8);
    setArm(p, Side::Left, {{-38, 14, -10}, {-112, 0, 0}, {}});
    setArm(p, Side::Right, {{-28, 14, -10}, {-120, 0, 0}, {}});
    return p;
}

// Starts from guard() and replaces only the spine, chest, head and striking arm, so the feet stay
// planted and the other fist stays up. The head turns back against the trunk: for the right hand
// the spine turns -8 and the chest -16 degrees, and the head +12.8.
Pose jab(Side s) {
    Pose p = guard();
    const float turn = s == Side::Right ? -16.0f : 12.0f;
    p[HumanBone::Spine] = e(6, turn * 0.5f);
    p[HumanBone::Chest] = e(6, turn);
    p[HumanBone::Head] = e(-8, -turn * 0.8f);
    setArm(p, s, {{-86, 10, -4}, {-6, 0, 0}, {}});
    return p;
}

// With `strike` false this gives the pose before the blow, otherwise the blow itself; punch()
// takes one of each. The left arm keeps its place from guard() in both.
Pose uppercut(bool strike) {
    Pose p = guard();
    if (!strike) {  // wind-up: dropped low on the right
        p.hips.y = 0.84f;
        p[HumanBone::Chest] = e(8, 8, 6);
        setArm(p, Side::Right, {{-10, 10, -10}, {-100, 0, 0}, {}});
        return p;
    }
    p.hips.y = 0.93f;
    p[HumanBone::Chest] = e(-6, -14, -4);
    p[HumanBone::Head] = e(-10, 10);
    setArm(p, Side::Right, {{-100, 18, 0}, {-85, 0, 0}, {}});
    return p;
}

// A punch lunges a short step forward into its strike.
ClipRecipe punch(std::string file, std::string event, Pose windUp, Pose strike) {
    // The strike pose has two keys, at 0.24 and 0.36, which hold it for 0.12 s, and the hit event
    // fires as the hold begins. The "nomove" and "move" events enclose the blow. The root covers
    // 0.15 m between 0.1 and 0.26 s and is not brought back, so each punch leaves the body a
    // little farther forward.
    const Pose g = guard();
    return oneShot(std::move(file), 0.6f, {{0, g}, {0.12f, windUp}, {0.24f, strike}, {0.36f, strike}, {0.6f, g}},
                   {{0.02f, "nomove"}, {0.24f, std::move(event)}, {0.5f, "move"}}, glide({0, 0, 0.15f}, 0.1f, 0.26f));
}

// The joints are set directly, with no foot targets, because in the roll the feet leave the
// ground. `spin` pitches the hips in degrees and carries the whole curled body round with them.
Pose tuck(float spin) {
    Pose p;
    p.hips = {0, 0.42f, 0};
    p[HumanBone::Hips] = e(spin);
    p[HumanBone::Spine] = e(30);
    p[HumanBone::Chest] = e(25);
    p[HumanBone::UpperChest] = e(15);
    p[HumanBone::Neck] = e(30);
    p[HumanBone::Head] = e(20);
    for (Side s : {Side::Left, Side::Right}) {
        p[pick(s, HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg)] = e(-115);
        p[pick(s, HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg)] = e(130);
        p[pick(s, HumanBone::LeftFoot, HumanBone::RightFoot)] = e(20);
        setArm(p, s, {{-70, 20, -10}, {-100, 0, 0}, {}});
    }
    return p;
}

// The player's rolling push (4 m/s) between the roll clip's "roll" and "rollout" events.
constexpr float kRollDistance = 3.3f;

// A forward roll over one second: dive, one full turn low on the ground, stand up.
Pose rollPose(float t) {
    // Three overlapping phases: curling up from 0 to 0.2 s, turning from 0.1 to 0.8 s, unfolding
    // from 0.78 to 1 s. Halfway through the turn, at 0.45 s, smooth() is asked for (0.45 - 0.1) /
    // 0.7 = 0.5.
    const Pose stand = standing();
    const float spin = 360 * smooth((t - 0.1f) / 0.7f);
    const float in = smooth(t / 0.2f), out = smooth((t - 0.78f) / 0.22f);
    Pose p = mix(stand, tuck(spin), in);
    // The last blend starts from a completed turn instead of `spin`, so the body is already
    // upright while it unfolds.
    if (t > 0.78f) p = mix(tuck(360), stand, out);
    return p;
}

// Starts from run() and overrides what differs; a field not named here keeps the run's value. At
// 6.5 m/s and a period of 0.6 s the root covers 3.9 m in one loop.
Gait sprint() {
    Gait g = run();
    g.speed = 6.5f;
    g.period = 0.6f;
    g.duty = 0.24f;
    g.hipsY = 0.86f;
    g.lift = 0.3f;
    g.heelRise = 42;
    g.centre = -0.1f;
    g.torsoPitch = 18;
    g.armSwing = 48;
    g.elbow = 95;
    g.hipYaw = 10;
    return g;
}

// Feet first down a slope: sitting back on the left leg's thigh, the right knee up, the arms out for balance.
Pose slidePose(float t) {
    // One sway a second, matching the clip's length of 1 s. The hips roll by 2 degrees one way
    // while the trunk leans 3 the other, so the upper body balances against the legs.
    const float w = std::sin(2 * kPi * t);
    Pose p;
    p.hips = {0, 0.3f + 0.01f * w, 0};
    p[HumanBone::Hips] = e(-28, 0, 2 * w);
    reachLeg(p, Side::Left, {-0.1f, 0.1f, 0.74f}, -30);
    reachLeg(p, Side::Right, {0.16f, kAnkleHeight, 0.36f}, 0);
    bendTrunk(p, 18, 0, -3 * w);
    p[HumanBone::Head] = e(8);
    setArm(p, Side::Left, {{-45, 0, -40 + 6 * w}, {-30, 0, 0}, {}});
    setArm(p, Side::Right, {{20, 0, -35 - 6 * w}, {-15, 0, 0}, {}});
    return p;
}

void addMovementClips(std::vector<ClipRecipe>& out) {
    out.push_back(cycle("humanoid_sprint.json", sprint()));
    out.push_back(looping("humanoid_slide.json", 1, 16, slidePose, {0, 0, 3}));
}

// Aims hold still but for the breath; the fire clips kick once and settle (the weapon kicks itself).
void addGunClips(std::vector<ClipRecipe>& out) {
    // The second argument has to be the length of the clip that uses it. The lambdas below copy
    // this one, as the recipes are sampled after this function has returned.
    const auto breath = [](float t, float period) { return std::sin(2 * kPi * t / period); };
    out.push_back(looping("humanoid_pistol_aim.json", 2, 16, [=](float t) { return pistolAim(breath(t, 2), 0); }));
    // The second argument of the aim pose is the kick: 0, then 1, then 0 again. Both ends are the
    // aim at breath 0, which is also where the looping aim clip starts, so the two clips meet in
    // the same pose. The peak at 0.05 s falls on a sample, since 0.35 s is cut into 7 steps.
    out.push_back(oneShot("humanoid_pistol_fire.json", 0.35f,
                          {{0, pistolAim(0, 0)}, {0.05f, pistolAim(0, 1)}, {0.35f, pistolAim(0, 0)}}));
    out.push_back(looping("humanoid_rifle_aim.json", 2, 16, [=](float t) { return rifleAim(breath(t, 2), 0); }));
    out.push_back(oneShot("humanoid_rifle_fire.json", 0.3f,
                          {{0, rifleAim(0, 0)}, {0.04f, rifleAim(0, 1)}, {0.3f, rifleAim(0, 0)}}));
    // The same pose at 0.5 and 0.75 s makes the hand stay down for a quarter of a second before
    // the body rises.
    out.push_back(oneShot("humanoid_pick_up.json", 1.3f,
                          {{0, standing()}, {0.5f, reachDown()}, {0.75f, reachDown()}, {1.3f, standing()}}));
}

// Hits push the body away from the blow; the deaths fall forward onto the belly or back onto the back; the
// get-ups end standing with the player's "move" event.
void addReactionClips(std::vector<ClipRecipe>& out) {
    // The name says where the blow comes from and the vector where it sends the body, so the two
    // are opposites: a hit from the front pushes back, one from the left pushes right. Each push
    // moves the root 0.25 m over the first 0.3 s.
    const std::pair<const char*, Vec3> blows[] = {{"front", Vec3::back()},
                                                  {"back", Vec3::forward()},
                                                  {"left", Vec3::right()},
                                                  {"right", Vec3::left()}};
    for (const auto& [from, push] : blows)
        out.push_back(oneShot(std::string("humanoid_hit_") + from + ".json", 0.5f,
                              {{0, standing()}, {0.1f, flinch(push)}, {0.5f, standing()}}, {},
                              glide(push * 0.25f, 0, 0.3f)));

    Pose stagger = planted({0, 0.84f, 0.06f}, e(10), {-0.12f, kAnkleHeight, 0.02f}, {0.12f, kAnkleHeight, -0.1f});
    bendTrunk(stagger, 24);
    stagger[HumanBone::Head] = e(20);
    setArm(stagger, Side::Left, {{-10, 0, -15}, {-20, 0, 0}, {}});
    setArm(stagger, Side::Right, {{-20, 0, -12}, {-20, 0, 0}, {}});
    Pose knees;
    knees.hips = {0, 0.55f, 0.12f};
    knees[HumanBone::Hips] = e(18);
    // ankleFromToes() turns a wanted toe position and foot pitch into an ankle target, and
    // reachLeg() is then given the same pitch. The two angles must agree, otherwise the toes do
    // not end up on the point that was named.
    reachLeg(knees, Side::Left, ankleFromToes({-0.12f, 0.04f, -0.42f}, 75), 75);
    reachLeg(knees, Side::Right, ankleFromToes({0.12f, 0.04f, -0.4f}, 75), 75);
    bendTrunk(knees, 40);
    setArm(knees, Side::Left, {{-60, 0, -20}, {-30, 0, 0}, {}});
    setArm(knees, Side::Right, {{-55, 0, -25}, {-30, 0, 0}, {}});
    // The last key is at 1.1 s in a clip of 1.5 s, so the body lies still for the remaining 0.4 s.
    out.push_back(oneShot("humanoid_death_forward.json", 1.5f,
                          {{0, standing()}, {0.35f, stagger}, {0.7f, knees}, {1.1f, prone(0.58f)}}));

    out.push_back(oneShot("humanoid_get_up_from_belly.json", 2.1f, getUpFromBelly(), {{2.0f, "move"}}));

    Pose buckle = standing(0.8f, 0.12f, 0.08f, -0.02f);
    buckle[HumanBone::Hips] = e(-12);
    buckle[HumanBone::Spine] = e(-10);
    buckle[HumanBone::Head] = e(-25);
    setArm(buckle, Side::Left, {{-50, 0, -40}, {-30, 0, 0}, {}});
    setArm(buckle, Side::Right, {{-70, 0, -30}, {-30, 0, 0}, {}});
    Pose sit;
    sit.hips = {0, 0.38f, -0.2f};
    sit[HumanBone::Hips] = e(-50);
    sit[HumanBone::LeftUpperLeg] = e(-40);
    sit[HumanBone::LeftLowerLeg] = e(60);
    sit[HumanBone::RightUpperLeg] = e(-30);
    sit[HumanBone::RightLowerLeg] = e(50);
    sit[HumanBone::Head] = e(-10);
    setArm(sit, Side::Left, {{-30, 0, -50}, {-20, 0, 0}, {}});
    setArm(sit, Side::Right, {{-40, 0, -45}, {-30, 0, 0}, {}});
    // Standing, buckling, sitting and lying follow each other up to 1.2 s, and the rest of the 1.6
    // s shows the last pose. The player's "Die" state plays this clip.
    out.push_back(oneShot("humanoid_death_backward.json", 1.6f,
                          {{0, standing()}, {0.3f, buckle}, {0.75f, sit}, {1.2f, supine(-0.35f)}}));
    out.push_back(oneShot("humanoid_get_up_from_back.json", 2.4f, getUpFromBack(), {{2.3f, "move"}}));

    out.push_back(oneShot("humanoid_surprised.json", 1.0f,
                          {{0, standing()}, {0.15f, startled()}, {0.55f, startled()}, {1.0f, standing()}}, {},
                          glide({0, 0, -0.15f}, 0, 0.2f)));
    // The 55 degrees are shared out over upper chest, neck and head by 0.25 + 0.3 + 0.45 = 1, so
    // at the far point they turn 13.75, 16.5 and 24.75 degrees. These lines replace what
    // idlePose() gave the same bones. The head nods twice in each look to both sides.
    out.push_back(looping("humanoid_look_around.json", 4, 24, [](float t) {
        const float yaw = 55 * std::sin(2 * kPi * t / 4);
        Pose p = idlePose(t);
        p[HumanBone::UpperChest] = e(0, yaw * 0.25f);
        p[HumanBone::Neck] = e(0, yaw * 0.3f);
        p[HumanBone::Head] = e(-4 + 3 * std::sin(4 * kPi * t / 4), yaw * 0.45f);
        return p;
    }));
}

// Agents behind cover and snipers on one knee, breathing and glancing about.
void addIdleClips(std::vector<ClipRecipe>& out) {
    // Breath and glance share the 3 s period. The glance runs one radian ahead, so the clip starts
    // with the head already turned by 30 * sin(1), about 25 degrees, and breath and glance do not
    // peak together.
    out.push_back(looping("humanoid_cover_idle.json", 3, 18, [](float t) {
        return coverCrouch(std::sin(2 * kPi * t / 3), 30 * std::sin(2 * kPi * t / 3 + 1));
    }));
    out.push_back(looping("humanoid_sniper_idle.json", 3, 18, [](float t) {
        return sniperRest(std::sin(2 * kPi * t / 3), 20 * std::sin(2 * kPi * t / 3));
    }));
    out.push_back(looping("humanoid_sniper_breath.json", 4, 24,
                          [](float t) { return sniperAim(std::sin(2 * kPi * t / 4)); }));
}

// The steps of taking a car (open the door, throw the driver out, sit down, close the door), driving, and
// leaving it (get out, shut the door); then the motorcycle's. Each step is one clip, so its normalized time
// tells the entry sequence where the figure is.
void addVehicleClips(std::vector<ClipRecipe>& out) {
    // The steps are played one after another, so each should start in the pose the one before it
    // ends in: opening ends in doorPulled(), where throwing out begins, and sitting down ends in
    // seated(0), where closing the door begins. Changing an end pose means changing its partner
    // too.
    out.push_back(oneShot("humanoid_car_open_door.json", 1.0f,
                          {{0, standing()}, {0.4f, atHandle()}, {0.6f, atHandle()}, {1.0f, doorPulled()}}));
    out.push_back(oneShot("humanoid_car_throw_out.json", 1.4f,
                          {{0, doorPulled()}, {0.35f, grabDriver()}, {0.55f, grabDriver()}, {0.95f, flingDriver()},
                           {1.4f, standing()}}));
    out.push_back(oneShot("humanoid_car_sit.json", 1.2f, {{0, standing()}, {0.5f, duckIn()}, {1.2f, seated(0)}}));
    out.push_back(oneShot("humanoid_car_close_door.json", 1.0f,
                          {{0, seated(0)}, {0.4f, seatedReachingDoor()}, {0.55f, seatedReachingDoor()},
                           {1.0f, seated(0)}}));
    // The turn is 0 at both ends of the loop, so driving starts in the same seated(0) that the
    // door-closing clip ends with.
    out.push_back(looping("humanoid_drive_car.json", 2, 16,
                          [](float t) { return seated(4 * std::sin(2 * kPi * t / 2)); }));
    out.push_back(oneShot("humanoid_car_get_out.json", 1.4f,
                          {{0, seated(0)}, {0.3f, seatedReachingDoor()}, {0.8f, steppingOut()}, {1.4f, standing()}}));
    out.push_back(oneShot("humanoid_car_shut_door.json", 0.8f,
                          {{0, standing()}, {0.3f, pushingDoor(0)}, {0.55f, pushingDoor(1)}, {0.8f, standing()}}));

    std::vector<std::pair<float, Pose>> on = bikeGetOn();
    std::vector<std::pair<float, Pose>> off;  // the same steps backwards
    const float length = on.back().first;
    // Walking the keys from last to first and counting time from the end keeps the times rising:
    // keys at 0, 0.5 and 2 become 0, 1.5 and 2. The list from bikeGetOn() must not be empty, as
    // its last key gives the length of both clips.
    for (auto k = on.rbegin(); k != on.rend(); ++k) off.push_back({length - k->first, k->second});
    out.push_back(oneShot("humanoid_bike_get_on.json", length, on));
    out.push_back(looping("humanoid_drive_bike.json", 2.4f, 16,
                          [](float t) { return astride(6 * std::sin(2 * kPi * t / 2.4f)); }));
    out.push_back(oneShot("humanoid_bike_get_off.json", length, off));
}

// The order of this list is the order in which the viewer shows the clips. The file names are
// repeated as plain text in playerController(), and nothing here checks that the two agree, so a
// renamed clip has to be changed in both places.
std::vector<ClipRecipe> clips() {
    std::vector<ClipRecipe> out;
    out.push_back(looping("humanoid_idle.json", 3, 24, idlePose));
    out.push_back(cycle("humanoid_walk.json", walk()));
    out.push_back(cycle("humanoid_run.json", run()));
    // The walk leans only 0.6 as far as the run: 7.2 degrees against 12. The sign picks the side,
    // with negative going to the clips named "left".
    for (float lean : {-12.0f, 12.0f}) {
        const std::string side = lean < 0 ? "left" : "right";
        Gait w = walk(), r = run();
        w.lean = lean * 0.6f;
        r.lean = lean;
        out.push_back(cycle("humanoid_walk_lean_" + side + ".json", w));
        out.push_back(cycle("humanoid_run_lean_" + side + ".json", r));
    }
    const std::pair<const char*, Vec3> headings[] = {
        {"forward", Vec3::forward()}, {"back", Vec3::back()}, {"left", Vec3::left()}, {"right", Vec3::right()}};
    // Eight clips, a walk and a run for each direction. They are the outer points of the blend in
    // the "Armed Locomotion" state, with the armed idle in the middle.
    for (const auto& [name, heading] : headings) {
        out.push_back(cycle(std::string("humanoid_armed_walk_") + name + ".json", armed(heading, false)));
        out.push_back(cycle(std::string("humanoid_armed_run_") + name + ".json", armed(heading, true)));
    }
    out.push_back(looping("humanoid_armed_idle.json", 2, 16, armedIdlePose));
    out.push_back(looping("humanoid_crouch_idle.json", 2.5f, 16, crouchIdlePose));
    out.push_back(cycle("humanoid_crouch_walk.json", crouchWalk()));

    Pose takeoff = standing(0.8f, 0.12f, 0.04f, -0.04f);
    takeoff[HumanBone::Spine] = e(14);
    setArm(takeoff, Side::Left, {{30, 0, -10}, {-20, 0, 0}, {}});
    setArm(takeoff, Side::Right, {{30, 0, -10}, {-20, 0, 0}, {}});
    Pose push;
    // The feet push off over the toes: the toe points lie 2 cm above the ground with the foot
    // pitched 40 degrees, and ankleFromToes() works out how high the ankle must be for that.
    push.hips = {0, 0.99f, 0};
    reachLeg(push, Side::Left, ankleFromToes({-0.11f, 0.02f, 0.2f}, 40), 40);
    reachLeg(push, Side::Right, ankleFromToes({0.11f, 0.02f, 0.1f}, 40), 40);
    setArm(push, Side::Left, {{-70, 0, -15}, {-30, 0, 0}, {}});
    setArm(push, Side::Right, {{-60, 0, -15}, {-30, 0, 0}, {}});
    Pose rise;
    rise.hips = {0, 1.0f, 0};
    reachLeg(rise, Side::Left, {-0.12f, 0.42f, 0.16f}, 10);
    reachLeg(rise, Side::Right, {0.12f, 0.3f, -0.05f}, 20);
    setArm(rise, Side::Left, {{-50, 0, -30}, {-40, 0, 0}, {}});
    setArm(rise, Side::Right, {{-40, 0, -30}, {-40, 0, 0}, {}});
    out.push_back(oneShot("humanoid_jump.json", 0.5f, {{0, takeoff}, {0.16f, push}, {0.5f, rise}}));

    // The sway has the same 1.2 s period as the clip. The legs get it with opposite signs, and so
    // do the arms, which makes the figure tread the air instead of bobbing.
    out.push_back(looping("humanoid_fall.json", 1.2f, 16, [](float t) {
        const float w = std::sin(2 * kPi * t / 1.2f);
        Pose p;
        p.hips = {0, 1.0f, 0};
        p[HumanBone::Spine] = e(-4);
        reachLeg(p, Side::Left, {-0.13f, 0.22f + 0.04f * w, 0.12f}, 15);
        reachLeg(p, Side::Right, {0.13f, 0.26f - 0.04f * w, -0.04f}, 20);
        setArm(p, Side::Left, {{-20 + 8 * w, 0, -55 - 10 * w}, {-30, 0, 0}, {}});
        setArm(p, Side::Right, {{-20 - 8 * w, 0, -55 + 10 * w}, {-30, 0, 0}, {}});
        return p;
    }));

    Pose touch = standing(0.93f, 0.13f, 0.05f, -0.03f);
    setArm(touch, Side::Left, {{-30, 0, -35}, {-30, 0, 0}, {}});
    setArm(touch, Side::Right, {{-30, 0, -35}, {-30, 0, 0}, {}});
    Pose absorb = standing(0.7f, 0.13f, 0.05f, -0.03f);
    // The hips' turn is set here, so the legs are solved again at the end of this block. The
    // angles standing() found belong to its own hips and would not keep the feet on these targets.
    absorb[HumanBone::Hips] = e(0);
    absorb[HumanBone::Spine] = e(18);
    absorb[HumanBone::Chest] = e(10);
    absorb[HumanBone::Head] = e(-20);
    setArm(absorb, Side::Left, {{-35, 0, -20}, {-40, 0, 0}, {}});
    setArm(absorb, Side::Right, {{-35, 0, -20}, {-40, 0, 0}, {}});
    reachLeg(absorb, Side::Left, {-0.13f, kAnkleHeight, 0.05f}, 0);
    reachLeg(absorb, Side::Right, {0.13f, kAnkleHeight, -0.03f}, 0);
    out.push_back(oneShot("humanoid_land.json", 0.45f, {{0, touch}, {0.13f, absorb}, {0.45f, standing()}}));

    // rollPose() is a function of time and not a list of key poses, so the clip is built as a loop
    // and then switched to a one-shot. With 30 steps a second the full turn of 0.7 s is spread
    // over about 21 of them, some 17 degrees each on average, so the short way between two keys is
    // also the right one.
    ClipRecipe roll = looping("humanoid_roll.json", 1.0f, 30, rollPose);
    roll.loop = false;
    roll.events = {{0.05f, "roll"}, {0.88f, "rollout"}};
    // At 4 m/s from "roll" at 0.05 s to "rollout" at 0.88 s the player covers 0.83 * 4 = 3.32 m,
    // which the root's travel follows with its 3.3 m.
    roll.travel = glide({0, 0, kRollDistance}, 0.05f, 0.9f);
    out.push_back(roll);

    out.push_back(punch("humanoid_punch_right.json", "Rpunch", guard(), jab(Side::Right)));
    out.push_back(punch("humanoid_punch_left.json", "Lpunch", guard(), jab(Side::Left)));
    out.push_back(punch("humanoid_punch_up.json", "uppunch", uppercut(false), uppercut(true)));


    Pose gun;
    armedArms(gun);
    // In time order the hand goes to the gun, down to the belt, back to the gun and holds there
    // from 1.2 to 1.5 s. The "noik" event at 0.1 s comes before the first of these poses and "ik"
    // at 1.9 s after the last, so they enclose the whole time the hand is off its grip.
    Pose mag = gun;  // the left hand fetches a magazine from the belt
    setArm(mag, Side::Left, {{10, 10, -15}, {-40, 0, 0}, {}});
    mag[HumanBone::Head] = e(20, -10);
    Pose insert = gun;
    setArm(insert, Side::Left, {{-45, 30, 0}, {-85, 0, 0}, {}});
    setArm(insert, Side::Right, {{-55, 14, -4}, {-40, 0, 0}, {20, 0, 0}});
    insert[HumanBone::Head] = e(18, -6);
    out.push_back(oneShot("humanoid_reload.json", 2.0f,
                          {{0, gun}, {0.25f, insert}, {0.7f, mag}, {1.2f, insert}, {1.5f, insert}, {2.0f, gun}},
                          {{0.1f, "noik"}, {1.75f, "reload"}, {1.9f, "ik"}}, {}, true));
    // The bolt pose is held from 0.25 to 0.45 s, and the "bulletcasing" event falls inside that
    // hold. As in the reload, "noik" and "ik" enclose the hand's movement.
    Pose bolt = gun;  // the right hand works the bolt and comes back to the grip
    setArm(bolt, Side::Right, {{-50, 20, -10}, {-95, 0, 0}, {0, 0, 30}});
    bolt[HumanBone::Head] = e(6, -4);
    out.push_back(oneShot("humanoid_pull_bolt.json", 0.8f, {{0, gun}, {0.25f, bolt}, {0.45f, bolt}, {0.8f, gun}},
                          {{0.05f, "noik"}, {0.3f, "bulletcasing"}, {0.7f, "ik"}}, {}, true));

    addMovementClips(out);
    addGunClips(out);
    addReactionClips(out);
    addIdleClips(out);
    addVehicleClips(out);
    return out;
}

// --- Avatar ------------------------------------------------------------------------------------------

std::string avatarText() {
    // Pairs each human bone's name with the path of the scene object that plays it. The path comes
    // from bonePath(), which the clip tracks also use, so avatar and clips name the same objects.
    std::string out = "{\n  \"type\": \"Avatar\",\n  \"bones\": [\n";
    for (size_t b = 0; b < static_cast<size_t>(kBones); ++b)
        out += "    {\"human\": " + text(eng::humanBoneName(static_cast<HumanBone>(b))) + ", \"path\": " +
               text(bonePath(b)) + "}" + (b + 1 < static_cast<size_t>(kBones) ? ",\n" : "\n");
    return out + "  ]\n}\n";
}

// --- Controllers -------------------------------------------------------------------------------------

struct Cond {
    // The mode is written as given. "If" and "IfNot" test a bool or trigger, while "Greater" and
    // "Less" compare with `threshold`, which transitionText() leaves out for other modes.
    std::string parameter, mode;
    float threshold = 0;
};
struct Transition {
    std::string to;
    std::vector<Cond> when;
    // Counted in clip lengths, not seconds: 0.9 on a clip of 0.5 s means 0.45 s. Values above 1
    // are used by the viewer to let a loop run several times or to stay on the last pose.
    float exitTime = -1;  // < 0: none
    float duration = 0.15f;
};
struct Child {
    std::string clip;
    // In a one-dimensional blend x is the threshold and y is not written; in two dimensions they
    // are the clip's position.
    float x = 0, y = 0;
};
struct State {
    // A state has either a `clip` or `children`, and the fields it does not use stay empty, which
    // keeps them out of the text.
    std::string name, tag, clip, blendX, blendY;
    std::vector<Child> children;  // 1D when blendY is empty
    std::vector<Transition> transitions;
};
struct Layer {
    std::string name;
    float weight = 1;
    // Bone paths. An empty mask writes no "mask" entry, as on the base layer that moves the whole
    // body.
    std::vector<std::string> mask;
    // The first state is written as the layer's default, so the order matters and the list must
    // not be empty.
    std::vector<State> states;
    std::vector<Transition> anyState;
    bool ikPass = false;  // the layer asks its owner for hand, foot and look-at goals
};

std::string clipPath(const std::string& file) { return "anim/clips/" + file; }

std::string transitionText(const Transition& t) {
    std::string out = "{\"destination\": " + text(t.to);
    if (!t.when.empty()) {
        out += ", \"conditions\": [";
        for (size_t i = 0; i < t.when.size(); ++i) {
            out += std::string(i ? ", " : "") + "{\"parameter\": " + text(t.when[i].parameter) +
                   ", \"mode\": " + text(t.when[i].mode);
            if (t.when[i].mode == "Greater" || t.when[i].mode == "Less")
                out += ", \"threshold\": " + num(t.when[i].threshold);
            out += "}";
        }
        out += "]";
    }
    if (t.exitTime >= 0) out += ", \"hasExitTime\": true, \"exitTime\": " + num(t.exitTime);
    return out + ", \"duration\": " + num(t.duration) + "}";
}

std::string stateText(const State& s) {
    std::string out = "        {\"name\": " + text(s.name);
    if (!s.tag.empty()) out += ", \"tag\": " + text(s.tag);
    if (!s.clip.empty()) out += ", \"clip\": " + text(clipPath(s.clip));
    if (!s.children.empty()) {
        // The second blend parameter alone decides the kind of blend: "Crouch" leaves it empty and
        // becomes one-dimensional, while the two locomotion states name it.
        const bool twoD = !s.blendY.empty();
        out += std::string(", \"motion\": ") + (twoD ? "\"Blend2D\"" : "\"Blend1D\"") +
               ", \"blendParameter\": " + text(s.blendX);
        if (twoD) out += ", \"blendParameterY\": " + text(s.blendY);
        out += ", \"children\": [";
        for (size_t i = 0; i < s.children.size(); ++i) {
            const Child& c = s.children[i];
            out += std::string(i ? "," : "") + "\n          {\"clip\": " + text(clipPath(c.clip)) +
                   (twoD ? ", \"position\": [" + num(c.x) + ", " + num(c.y) + "]}"
                         : ", \"threshold\": " + num(c.x) + "}");
        }
        out += "]";
    }
    if (!s.transitions.empty()) {
        out += ",\n         \"transitions\": [";
        for (size_t i = 0; i < s.transitions.size(); ++i)
            out += std::string(i ? "," : "") + "\n          " + transitionText(s.transitions[i]);
        out += "]";
    }
    return out + "}";
}

struct Parameter {
    std::string name, type;
    bool on = false;  // a bool's starting value
};

std::string controllerText(const std::vector<Parameter>& parameters, const std::vector<Layer>& layers) {
    std::string out = "{\n  \"type\": \"AnimatorController\",\n  \"parameters\": [\n";
    for (size_t i = 0; i < parameters.size(); ++i)
        out += "    {\"name\": " + text(parameters[i].name) + ", \"type\": " + text(parameters[i].type) +
               (parameters[i].on ? ", \"defaultBool\": true}" : "}") +
               (i + 1 < parameters.size() ? ",\n" : "\n");
    out += "  ],\n  \"layers\": [\n";
    for (size_t l = 0; l < layers.size(); ++l) {
        const Layer& layer = layers[l];
        out += "    {\n      \"name\": " + text(layer.name) + ",\n      \"weight\": " + num(layer.weight) + ",\n";
        if (!layer.mask.empty()) {
            out += "      \"mask\": [";
            for (size_t i = 0; i < layer.mask.size(); ++i) out += std::string(i ? ", " : "") + text(layer.mask[i]);
            out += "],\n";
        }
        if (layer.ikPass) out += "      \"ikPass\": true,\n";
        // The default state is whichever was listed first, and front() needs a layer with at least
        // one state.
        out += "      \"defaultState\": " + text(layer.states.front().name) + ",\n      \"states\": [\n";
        for (size_t i = 0; i < layer.states.size(); ++i)
            out += stateText(layer.states[i]) + (i + 1 < layer.states.size() ? ",\n" : "\n");
        out += "      ]";
        if (!layer.anyState.empty()) {
            out += ",\n      \"anyStateTransitions\": [";
            for (size_t i = 0; i < layer.anyState.size(); ++i)
                out += std::string(i ? "," : "") + "\n        " + transitionText(layer.anyState[i]);
            out += "]";
        }
        out += "\n    }" + std::string(l + 1 < layers.size() ? ",\n" : "\n");
    }
    return out + "  ]\n}\n";
}

// Used for triggers as well as bools, since both are tested by whether they are set. The overload
// further down that takes a bone makes a skin weight and has nothing to do with conditions.
Cond on(std::string p) { return {std::move(p), "If"}; }
Cond off(std::string p) { return {std::move(p), "IfNot"}; }

std::string playerController() {
    // "isgrounded" has to start as true. Locomotion, the default state, leaves for "Air" whenever
    // it is false, so the figure would otherwise begin by falling.
    const std::vector<Parameter> parameters = {
        {"vertical", "Float"}, {"horizontal", "Float"}, {"velocity", "Float"}, {"bodyrotation", "Float"},
        {"crouched", "Bool"},  {"isgrounded", "Bool", true},  {"jumping", "Bool"},  {"running", "Bool"},
        {"armed", "Bool"},     {"driving", "Bool"},     {"roll", "Trigger"},  {"die", "Trigger"},
        {"reload", "Trigger"}, {"punch", "Trigger"},    {"pullbolt", "Trigger"}};
    // Ways out of every grounded state; the first that holds wins.
    const Transition toDriving{"Driving", {on("driving")}, -1, 0.2f};
    const Transition toJump{"Jump", {on("jumping")}, -1, 0.1f};
    const Transition toAir{"Air", {off("isgrounded")}, -1, 0.2f};
    const Transition toRoll{"Roll", {on("roll")}, -1, 0.1f};
    // Back on the feet after a one-shot state: armed or not.
    auto backToGround = [](float exitTime) {
        // The two conditions are opposites, so exactly one way out is open once the exit time is
        // reached.
        return std::vector<Transition>{{"Armed Locomotion", {on("armed")}, exitTime, 0.2f},
                                       {"Locomotion", {off("armed")}, exitTime, 0.2f}};
    };

    // "velocity" chooses between idle at 0, walk at 0.5 and run at 1.5, and "bodyrotation" brings
    // in the leaning clips at -0.5 and 0.5. The shared ways out come first because the order
    // decides between transitions that hold together: a figure told to drive and to crouch drives.
    State locomotion{"Locomotion", "Ground", "", "velocity", "bodyrotation",
                     {{"humanoid_idle.json", 0, 0},
                      {"humanoid_walk.json", 0.5f, 0},
                      {"humanoid_run.json", 1.5f, 0},
                      {"humanoid_walk_lean_left.json", 0.5f, -0.5f},
                      {"humanoid_walk_lean_right.json", 0.5f, 0.5f},
                      {"humanoid_run_lean_left.json", 1.5f, -0.5f},
                      {"humanoid_run_lean_right.json", 1.5f, 0.5f}},
                     {toDriving, toJump, toAir, toRoll,
                      {"Armed Locomotion", {on("armed")}, -1, 0.2f},
                      {"Crouch", {on("crouched")}, -1, 0.2f},
                      {"Punch Right", {on("punch")}, -1, 0.1f}}};
    // Strafing: the blend positions are the body's velocity in m/s (walk 1.5, armed run 3).
    State armedLocomotion{"Armed Locomotion", "Ground", "", "horizontal", "vertical",
                          {{"humanoid_armed_idle.json", 0, 0},
                           {"humanoid_armed_walk_forward.json", 0, 1.5f},
                           {"humanoid_armed_walk_back.json", 0, -1.5f},
                           {"humanoid_armed_walk_left.json", -1.5f, 0},
                           {"humanoid_armed_walk_right.json", 1.5f, 0},
                           {"humanoid_armed_run_forward.json", 0, 3},
                           {"humanoid_armed_run_back.json", 0, -3},
                           {"humanoid_armed_run_left.json", -3, 0},
                           {"humanoid_armed_run_right.json", 3, 0}},
                          {toDriving, toJump, toAir, toRoll,
                           {"Crouch", {on("crouched")}, -1, 0.2f},
                           {"Locomotion", {off("armed")}, -1, 0.2f}}};
    // There is no way to "Jump" from here, so the figure must stand up first. The two ways up both
    // need "crouched" to be off and split on "armed".
    State crouch{"Crouch", "Ground", "", "velocity", "",
                 {{"humanoid_crouch_idle.json", 0, 0}, {"humanoid_crouch_walk.json", 0.5f, 0}},
                 {toDriving, toAir, toRoll, {"Armed Locomotion", {off("crouched"), on("armed")}, -1, 0.2f},
                  {"Locomotion", {off("crouched"), off("armed")}, -1, 0.2f}}};
    // The jump clip is 0.5 s long, so after 0.9 of it, at 0.45 s, the figure passes into the
    // falling loop and waits there for the ground.
    State jump{"Jump", "Air", "humanoid_jump.json", "", "", {}, {{"Air", {}, 0.9f, 0.15f}}};
    State air{"Air", "Air", "humanoid_fall.json", "", "", {}, {{"Land", {on("isgrounded")}, -1, 0.1f}}};
    // Falling again or jumping again can cut the landing short because neither waits for an exit
    // time. The ways back to walking are added behind them and open at 0.75 of the clip, about
    // 0.34 s.
    State land{"Land", "Ground", "humanoid_land.json", "", "", {}, {toAir, toJump}};
    for (const Transition& t : backToGround(0.75f)) land.transitions.push_back(t);
    State roll{"Roll", "Roll", "humanoid_roll.json", "", "", {}, backToGround(0.85f)};
    // Punches chain: another press during a punch throws the next one. Each punch clip stops walking at its
    // start ("nomove") and allows it again once the strike is done ("move").
    State punchRight{"Punch Right", "Attack", "humanoid_punch_right.json", "", "", {},
                     {{"Punch Left", {on("punch")}, 0.55f, 0.1f}, {"Locomotion", {}, 0.9f, 0.15f}}};
    // A second press is taken from 0.55 of the 0.6 s clip, which is 0.33 s and so after the hit
    // event at 0.24 s. Without one the figure returns at 0.9, or 0.54 s, after the "move" event at
    // 0.5 s.
    State punchLeft{"Punch Left", "Attack", "humanoid_punch_left.json", "", "", {},
                    {{"Punch Up", {on("punch")}, 0.55f, 0.1f}, {"Locomotion", {}, 0.9f, 0.15f}}};
    // The chain closes here by leading back to the right hand, so presses in time can keep it
    // going.
    State punchUp{"Punch Up", "Attack", "humanoid_punch_up.json", "", "", {},
                  {{"Punch Right", {on("punch")}, 0.6f, 0.1f}, {"Locomotion", {}, 0.9f, 0.15f}}};
    // No transitions lead out, and the way in is the layer's any-state transition, so death can
    // interrupt each state of this layer and is not left by the controller itself.
    State die{"Die", "Dead", "humanoid_death_backward.json", "", "", {}, {}};
    State driving{"Driving", "Driving", "humanoid_drive_car.json", "", "", {},
                  {{"Locomotion", {off("driving")}, -1, 0.2f}}};
    // The ragdoll starts these itself when the body has come to rest, by the side it lies on.
    State getUpBelly{"Get Up From Belly", "GetUp", "humanoid_get_up_from_belly.json", "", "", {}, backToGround(0.95f)};
    State getUpBack{"Get Up From Back", "GetUp", "humanoid_get_up_from_back.json", "", "", {}, backToGround(0.95f)};
    Layer base{"Base", 1, {},
               {locomotion, armedLocomotion, crouch, jump, air, land, roll, punchRight, punchLeft, punchUp, die,
                driving, getUpBelly, getUpBack},
               {{"Die", {on("die")}, -1, 0.2f}},
               true};  // the player puts its hands on the gun and looks where it aims

    State armedIdle{"Armed Idle", "", "humanoid_armed_idle.json", "", "", {},
                    {{"Reload", {on("reload")}, -1, 0.15f}, {"Pull Bolt", {on("pullbolt")}, -1, 0.1f}}};
    State reload{"Reload", "Reload", "humanoid_reload.json", "", "", {}, {{"Armed Idle", {}, 0.95f, 0.2f}}};
    // The exit at 0.9 of 0.8 s is 0.72 s, just after the clip's "ik" event at 0.7 s, so the hand
    // has been handed back before the blend starts.
    State pullBolt{"Pull Bolt", "Reload", "humanoid_pull_bolt.json", "", "", {}, {{"Armed Idle", {}, 0.9f, 0.15f}}};
    // The layer starts at weight 0, so it does not show until its weight is raised while the game
    // runs. Its mask starts at the spine, and only this layer listens to "reload" and "pullbolt",
    // so the base layer goes on walking during both.
    Layer upper{"Upper Body", 0, {bonePath(idx(HumanBone::Spine))}, {armedIdle, reload, pullBolt}, {}};
    return controllerText(parameters, {base, upper});
}

// The viewer's controller: every clip in turn, a loop for at least 2.5 s, a one-shot once and then held for
// a moment on its last pose.
std::string viewerController(const std::vector<ClipRecipe>& all) {
    Layer layer{"Base", 1, {}, {}, {}};
    const size_t n = all.size();
    // "humanoid_walk.json" plays in the state "walk".
    auto stateName = [](std::string_view file) { return std::string(file.substr(9, file.size() - 14)); };
    for (size_t i = 0; i < n; ++i) {
        const ClipRecipe& c = all[i];
        // A loop gets whole rounds, so it is left at its seam: 0.6 s gives ceil(4.17) = 5 rounds
        // or 3 s, and a 3 s clip gives 1. A one-shot of 0.5 s gets 1 + 1.4 = 2.4 lengths, which is
        // 0.7 s on its last pose.
        const float exit = c.loop ? std::ceil(2.5f / c.length) : 1 + 0.7f / c.length;
        // stateName() cuts off the 9 characters of "humanoid_" and the 5 of ".json", so each
        // clip's file name has to have that form. The names must also differ, as the transitions
        // find their state by name.
        State s{stateName(c.file), "", c.file, "", "", {}, {}};
        // The remainder leads the last clip back to the first, so the show runs round without end.
        s.transitions.push_back({stateName(all[(i + 1) % n].file), {}, exit, 0.2f});
        layer.states.push_back(s);
    }
    return controllerText({}, {layer});
}

// --- Bodies ------------------------------------------------------------------------------------------

enum class Paint { Skin, Hair, Shirt, Trousers, Boots, Belt, Headwear, Trim, Badge, Eyes };
// The count follows from the last entry, so a new paint goes in before Eyes or this line has to
// change. The colour lists in looks() are in the same order and need a new entry at the same
// place.
constexpr int kPaints = static_cast<int>(Paint::Eyes) + 1;

// Hair adds nothing on top: addHeadwear() draws the hair for each choice and the hats go over it.
enum class Headwear { PoliceCap, Beanie, Hair, Cap };

// One body as data. The meshes of all looks are built by the same code and differ in headwear,
// badge and forearm paint; the colours are looked up later, when skinText() writes the vertices.
struct Look {
    // Names the template in templates/ and must end in ".json", because skinFile() cuts off five
    // characters to form the mesh's name: "police_officer.json" gives
    // "anim/police_officer_body.json".
    std::string file, name;
    std::array<std::string, kPaints> colors;
    Headwear headwear = Headwear::PoliceCap;
    bool badge = true;
    bool shortSleeves = false;  // bare forearms
};

// The rest position of every bone in root space (every rest rotation is the identity).
std::array<Vec3, kBones> restPositions() {
    // Adding up offsets is enough because no bone is turned at rest. Each parent must stand before
    // its children in kSkeleton, since its own sum is read while theirs is made.
    std::array<Vec3, kBones> out{};
    for (size_t b = 0; b < static_cast<size_t>(kBones); ++b) {
        const int p = kSkeleton[b].parent;
        out[b] = (p < 0 ? Vec3{} : out[static_cast<size_t>(p)]) + kSkeleton[b].offset;
    }
    return out;
}

// The same bone twice means a vertex held by one bone alone; FloorContact and skinText() both test
// for that equality and then ignore the share.
body::Weight on(HumanBone b) { return {static_cast<int>(idx(b)), static_cast<int>(idx(b)), 0}; }
body::Weight blend(HumanBone a, HumanBone b, float toB) {
    return {static_cast<int>(idx(a)), static_cast<int>(idx(b)), toB};
}

// A cross-section of a tube at `t` along it (0: its start, 1: its end) with half-widths across and deep.
struct Section {
    float t, across, deep;
    body::Weight weight;
};

// A tube from `from` to `to`; `across` and `deep` are the directions of the sections' half-axes.
void tube(body::Mesh& m, Paint paint, Vec3 from, Vec3 to, const std::vector<Section>& sections, int sides,
          float square = 2, Vec3 across = Vec3::right(), Vec3 deep = Vec3::forward(), float tipOut = 0) {
    // The sections' half-widths become vectors along `across` and `deep`, so the cross-section
    // stays in those directions even if the tube itself slants. `from` and `to` must differ, or
    // there is no axis to normalize. `tipOut` moves the points that close the ends outwards along
    // the axis, which rounds them; at 0 the ends are flat.
    std::vector<body::Ring> rings;
    for (const Section& s : sections)
        rings.push_back({from + (to - from) * s.t, across * s.across, deep * s.deep, s.weight});
    const Vec3 axis = normalize(to - from);
    m.loft(rings, static_cast<int>(paint), sides, square, rings.front().centre - axis * tipOut,
           rings.back().centre + axis * tipOut);
}

// A vertical tube of the trunk; the section's t is a height in root space.
void trunk(body::Mesh& m, Paint paint, const std::vector<Section>& sections, int sides, float square, float z = 0) {
    // The tube runs from height 0 to height 1, so t is the height itself, and values beyond 1
    // simply continue the line: t = 1.84 lands 1.84 m above the ground.
    tube(m, paint, {0, 0, z}, {0, 1, z}, sections, sides, square);
}

void addArm(body::Mesh& m, const std::array<Vec3, kBones>& rest, Side side, Paint forearm) {
    const float s = sign(side);
    const HumanBone shoulder = pick(side, HumanBone::LeftShoulder, HumanBone::RightShoulder);
    const HumanBone upper = pick(side, HumanBone::LeftUpperArm, HumanBone::RightUpperArm);
    const HumanBone lower = pick(side, HumanBone::LeftLowerArm, HumanBone::RightLowerArm);
    const HumanBone hand = pick(side, HumanBone::LeftHand, HumanBone::RightHand);
    const Vec3 top = rest[idx(upper)], elbow = rest[idx(lower)], wrist = rest[idx(hand)];
    // The ball covers the gap between trunk and arm, and being shared half and half by shoulder
    // and upper arm it follows both when the arm is raised. Multiplying x by the side's sign
    // mirrors the arm, here towards the body.
    m.ellipsoid(top + Vec3{-0.02f * s, -0.015f, 0}, {0.075f, 0.065f, 0.072f}, static_cast<int>(Paint::Shirt),
                blend(shoulder, upper, 0.5f), 6, 10);
    // At the elbow this tube ends with the same size and the same half-and-half weights as the
    // forearm begins with. The two rims therefore move together and the joint stays closed when it
    // bends; changing one end means changing the other. The knee is built the same way.
    tube(m, Paint::Shirt, top + Vec3{0, 0.01f, 0}, elbow,
         {{0, 0.052f, 0.055f, blend(upper, shoulder, 0.3f)},
          {0.3f, 0.05f, 0.052f, on(upper)},
          {0.75f, 0.045f, 0.048f, on(upper)},
          {1, 0.042f, 0.045f, blend(upper, lower, 0.5f)}},
         12, 2, Vec3::right(), Vec3::forward(), 0.02f);
    tube(m, forearm, elbow, wrist + Vec3{0, -0.015f, 0},
         {{0, 0.042f, 0.045f, blend(lower, upper, 0.5f)},
          {0.3f, 0.041f, 0.044f, on(lower)},
          {0.85f, 0.033f, 0.035f, on(lower)},
          {1, 0.031f, 0.033f, blend(lower, hand, 0.3f)}},
         12, 2, Vec3::right(), Vec3::forward(), 0.01f);
    // The hand begins 0.5 cm below the wrist while the forearm reaches down to 1.5 cm below it, so
    // the two overlap by a centimetre and show no gap when the hand turns.
    tube(m, Paint::Skin, wrist + Vec3{0, -0.005f, 0.003f}, wrist + Vec3{0, -0.14f, 0.006f},
         {{0, 0.02f, 0.026f, on(hand)}, {0.4f, 0.026f, 0.036f, on(hand)}, {1, 0.018f, 0.028f, on(hand)}}, 10, 2.5f,
         Vec3::right(), Vec3::forward(), 0.012f);
    m.ellipsoid(wrist + Vec3{0.02f * s, -0.045f, 0.024f}, {0.012f, 0.028f, 0.013f}, static_cast<int>(Paint::Skin),
                on(hand), 4, 6);
}

void addLeg(body::Mesh& m, const std::array<Vec3, kBones>& rest, Side side) {
    const HumanBone thigh = pick(side, HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg);
    const HumanBone shin = pick(side, HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg);
    const HumanBone foot = pick(side, HumanBone::LeftFoot, HumanBone::RightFoot);
    const HumanBone toes = pick(side, HumanBone::LeftToes, HumanBone::RightToes);
    const Vec3 hip = rest[idx(thigh)], knee = rest[idx(shin)], ankle = rest[idx(foot)];
    const Vec3 forward{0, 0, 0.005f};
    tube(m, Paint::Trousers, hip + Vec3{0, 0.04f, 0} + forward, knee + forward,
         {{0, 0.088f, 0.092f, blend(thigh, HumanBone::Hips, 0.35f)},
          {0.25f, 0.085f, 0.09f, on(thigh)},
          {0.7f, 0.068f, 0.072f, on(thigh)},
          {1, 0.06f, 0.064f, blend(thigh, shin, 0.5f)}},
         12);
    tube(m, Paint::Trousers, knee, Vec3{knee.x, 0.22f, 0},
         {{0, 0.06f, 0.064f, blend(shin, thigh, 0.5f)},
          {0.35f, 0.058f, 0.065f, on(shin)},
          {1, 0.05f, 0.054f, on(shin)}},
         12);
    // The boot starts at 0.27 m, above the trouser leg's end at 0.22 m, and is wider there, so the
    // open end of the trousers is hidden inside it. Its weight passes from the shin to the foot
    // towards the bottom, which lets the ankle bend.
    tube(m, Paint::Boots, Vec3{knee.x, 0.27f, 0.003f}, Vec3{knee.x, 0.07f, 0.003f},
         {{0, 0.057f, 0.06f, on(shin)}, {0.7f, 0.055f, 0.058f, blend(shin, foot, 0.3f)},
          {1, 0.052f, 0.056f, blend(foot, shin, 0.3f)}},
         12);
    // The foot runs from the heel to the toe tip, its sole on the ground.
    std::vector<body::Ring> rings;
    // Each entry is a distance from the root along z, from the heel at -0.06 to the toe tip at
    // 0.19, with the half-width and half-height of the foot there.
    const std::pair<float, std::array<float, 2>> shape[] = {
        {-0.06f, {0.045f, 0.042f}}, {-0.035f, {0.052f, 0.054f}}, {0.04f, {0.055f, 0.05f}},
        {0.1f, {0.056f, 0.042f}},   {0.16f, {0.052f, 0.034f}},   {0.19f, {0.04f, 0.024f}}};
    for (const auto& [z, size] : shape) {
        // The rings in front of 0.13 follow the toes and those behind 0.07 the foot. The ring at
        // 0.1 is shared between them, and that is where the foot bends when the heel lifts.
        const body::Weight w = z < 0.07f ? on(foot) : z < 0.13f ? blend(foot, toes, 0.5f) : on(toes);
        // The centre lies one half-height above zero, which puts the lowest point on the ground at
        // each ring: at z = 0.04 the foot spans 0.05 +/- 0.05, from 0 to 0.1 m.
        rings.push_back({{ankle.x, size[1], z}, {size[0], 0, 0}, {0, size[1], 0}, w});
    }
    m.loft(rings, static_cast<int>(Paint::Boots), 12, 3);
}

void addHeadwear(body::Mesh& m, Headwear headwear) {
    const auto paint = [](Paint p) { return static_cast<int>(p); };
    const body::Weight head = on(HumanBone::Head);
    // Drawn under each kind of headwear. Its top is at 1.735 + 0.09 = 1.825 m, a centimetre over
    // the skull's 1.815, so a hat has to reach higher or the hair comes through.
    m.ellipsoid({0, 1.735f, -0.01f}, {0.1f, 0.09f, 0.108f}, paint(Paint::Hair), head, 8, 14);
    if (headwear == Headwear::PoliceCap) {
        trunk(m, Paint::Headwear,
              {{1.78f, 0.108f, 0.113f, head}, {1.84f, 0.113f, 0.119f, head}, {1.866f, 0.128f, 0.134f, head}}, 16, 2,
              -0.005f);
        trunk(m, Paint::Trim, {{1.772f, 0.111f, 0.116f, head}, {1.805f, 0.112f, 0.117f, head}}, 16, 2, -0.005f);
        m.ellipsoid({0, 1.782f, 0.1f}, {0.09f, 0.008f, 0.06f}, paint(Paint::Belt), head, 5, 12);
        m.box({0, 1.83f, 0.117f}, {0.035f, 0.035f, 0.012f}, paint(Paint::Badge), head);
    } else if (headwear == Headwear::Beanie) {
        trunk(m, Paint::Headwear,
              {{1.745f, 0.104f, 0.112f, head}, {1.8f, 0.1f, 0.108f, head}, {1.84f, 0.075f, 0.08f, head}}, 14, 2,
              -0.005f);
        trunk(m, Paint::Trim, {{1.735f, 0.108f, 0.116f, head}, {1.775f, 0.109f, 0.117f, head}}, 14, 2, -0.005f);
    } else if (headwear == Headwear::Cap) {  // a round crown with a button on top and a peak to the front
        trunk(m, Paint::Headwear,
              {{1.755f, 0.106f, 0.114f, head}, {1.805f, 0.1f, 0.108f, head}, {1.845f, 0.066f, 0.072f, head}}, 14, 2,
              -0.005f);
        m.ellipsoid({0, 1.85f, -0.005f}, {0.016f, 0.01f, 0.016f}, paint(Paint::Trim), head, 4, 6);
        m.ellipsoid({0, 1.765f, 0.115f}, {0.088f, 0.009f, 0.075f}, paint(Paint::Headwear), head, 5, 12);
    }
}

// The whole figure in the rest pose, about 1.81 m to the top of the head.
body::Mesh bodyMesh(const Look& look) {
    const std::array<Vec3, kBones> rest = restPositions();
    body::Mesh m;
    const auto paint = [](Paint p) { return static_cast<int>(p); };
    using B = HumanBone;
    // The trunk is stacked from overlapping tubes: trousers up to 1.03 m, the belt from 1.0 to
    // 1.06 and the shirt from 1.04. The belt is the widest of the three at the waist and covers
    // the seam, and blending hips into spine there lets the waist bend.
    trunk(m, Paint::Trousers,
          {{0.83f, 0.13f, 0.085f, on(B::Hips)},
           {0.88f, 0.165f, 0.1f, on(B::Hips)},
           {0.95f, 0.172f, 0.106f, on(B::Hips)},
           {1.03f, 0.168f, 0.104f, blend(B::Hips, B::Spine, 0.3f)}},
          16, 3);
    trunk(m, Paint::Belt, {{1.0f, 0.176f, 0.11f, on(B::Hips)}, {1.06f, 0.174f, 0.109f, blend(B::Hips, B::Spine, 0.3f)}},
          16, 3);
    m.box({0, 1.03f, 0.112f}, {0.06f, 0.038f, 0.012f}, paint(Paint::Trim), on(B::Hips));
    trunk(m, Paint::Shirt,
          {{1.04f, 0.162f, 0.1f, blend(B::Hips, B::Spine, 0.4f)},
           {1.1f, 0.158f, 0.098f, on(B::Spine)},
           {1.18f, 0.165f, 0.104f, blend(B::Spine, B::Chest, 0.5f)},
           {1.26f, 0.178f, 0.11f, on(B::Chest)},
           {1.34f, 0.19f, 0.115f, blend(B::Chest, B::UpperChest, 0.5f)},
           {1.42f, 0.198f, 0.116f, on(B::UpperChest)},
           {1.48f, 0.185f, 0.105f, on(B::UpperChest)},
           {1.52f, 0.12f, 0.08f, on(B::UpperChest)}},
          16, 3, 0.005f);
    if (look.badge) m.box({-0.09f, 1.44f, 0.118f}, {0.05f, 0.06f, 0.012f}, paint(Paint::Badge), on(B::UpperChest));
    trunk(m, Paint::Skin,
          {{1.48f, 0.05f, 0.05f, blend(B::Neck, B::UpperChest, 0.5f)},
           {1.56f, 0.048f, 0.048f, on(B::Neck)},
           {1.63f, 0.048f, 0.048f, blend(B::Neck, B::Head, 0.5f)}},
          10, 2, 0.005f);
    const body::Weight head = on(B::Head);
    m.ellipsoid({0, 1.7f, 0.01f}, {0.095f, 0.115f, 0.105f}, paint(Paint::Skin), head, 10, 12);
    m.box({0, 1.685f, 0.117f}, {0.03f, 0.045f, 0.03f}, paint(Paint::Skin), head);
    for (float x : {-0.04f, 0.04f}) m.box({x, 1.715f, 0.103f}, {0.028f, 0.016f, 0.016f}, paint(Paint::Eyes), head);
    for (float x : {-0.095f, 0.095f})
        m.ellipsoid({x, 1.7f, 0}, {0.015f, 0.03f, 0.022f}, paint(Paint::Skin), head, 4, 6);
    addHeadwear(m, look.headwear);
    for (Side side : {Side::Left, Side::Right}) {
        // Short sleeves change only the forearm's paint. The upper arm stays shirt, so the colour
        // changes at the elbow and the shape of the mesh is the same.
        addArm(m, rest, side, look.shortSleeves ? Paint::Skin : Paint::Shirt);
        addLeg(m, rest, side);
    }
    return m;
}

// Keeps poses out of the floor: a pose whose skin (of any look) would sink more than a centimetre below the
// ground is raised until it only touches it. Lying, rolling and kneeling poses rest on the floor this way
// whatever their joint angles.
class FloorContact {
public:
    // The clips are shared by all bodies, so a pose has to clear the floor for each look; a cap or
    // beanie changes which vertex is lowest when the figure lies down. The meshes are built once
    // here and used for each sampled pose.
    explicit FloorContact(const std::vector<Look>& all) {
        for (const Look& look : all) meshes_.push_back(bodyMesh(look));
    }
    void operator()(Pose& p) const {
        std::array<Placed, kBones> at{};
        // The bones are placed once for each pose, since the loops below visit every vertex of
        // every look.
        for (size_t b = 0; b < at.size(); ++b) at[b] = placed(p, static_cast<HumanBone>(b));
        auto height = [&](const Vec3& v, int bone) {
            const Placed& q = at[static_cast<size_t>(bone)];
            // Subtracting the bone's rest position gives the vertex as the bone sees it, which is
            // enough because bones are not turned at rest. The bone's posed turn and place then
            // carry it to where the skin will be.
            return (q.position + q.rotation * (v - rest_[static_cast<size_t>(bone)])).y;
        };
        // Starting at 0 makes this the depth below the ground: a pose in the air leaves it at 0
        // and is not pulled down.
        float lowest = 0;
        for (const body::Mesh& m : meshes_)
            for (const body::Vertex& v : m.vertices) {
                const body::Weight& w = v.weight;
                // The same mix of two bones that skinText() writes as bone weights, so the height
                // tested here is that of the drawn skin.
                const float y = w.a == w.b ? height(v.position, w.a)
                                           : height(v.position, w.a) * (1 - w.toB) + height(v.position, w.b) * w.toB;
                lowest = std::min(lowest, y);
            }
        // Raising the hips lifts the whole figure by the same amount. With the lowest vertex at
        // -0.05 the lift is -0.01 + 0.05 = 0.04, which leaves it at -0.01, on the allowed depth.
        if (lowest < -kSink) p.hips.y += -kSink - lowest;
    }

private:
    // The depth in metres that is let pass, so feet that dip slightly in a walk do not push the
    // whole body up and down.
    static constexpr float kSink = 0.01f;
    std::vector<body::Mesh> meshes_;
    std::array<Vec3, kBones> rest_ = restPositions();
};

// Numbers in a list, `perLine` to a line.
template <class Item>
std::string listText(const std::vector<Item>& items, size_t perLine, const std::function<std::string(const Item&)>& f) {
    // The item type has to be named at the call, as in listText<V>(...), because it cannot be
    // deduced from a lambda passed as a std::function. With `perLine` at 4 the breaks come before
    // items 4, 8 and so on; an empty list gives "[]".
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i % perLine == 0 ? ",\n    " : ", ") + f(items[i]);
    return out + "]";
}

// The look's skinned mesh asset: its vertices, their paint and bone weights, and the skeleton's bind poses.
std::string skinText(const Look& look) {
    const body::Mesh m = bodyMesh(look);
    const std::array<Vec3, kBones> rest = restPositions();
    // The list of bone numbers in skeleton order. "bones" and "bindPoses" are both written from
    // it, and the vertices' bone indices count in the same order, so the three must stay aligned.
    std::vector<size_t> bones(static_cast<size_t>(kBones));
    for (size_t b = 0; b < bones.size(); ++b) bones[b] = b;
    using V = body::Vertex;
    auto normalText = [](const V& v) {
        return "[" + num(v.normal.x, 3) + ", " + num(v.normal.y, 3) + ", " + num(v.normal.z, 3) + "]";
    };
    auto weights = [](const V& v) {
        // A vertex on one bone gets the full weight in the first slot, "1, 0, 0, 0"; counting both
        // slots for the same bone is avoided. Two bones at 0.3 give "0.7, 0.3, 0, 0". The last two
        // of the four slots stay unused with weight 0.
        const float b = v.weight.a == v.weight.b ? 0 : v.weight.toB;
        return num(1 - b, 3) + ", " + num(b, 3) + ", 0, 0";
    };
    auto indices = [](const V& v) {
        return std::to_string(v.weight.a) + ", " + std::to_string(v.weight.b) + ", 0, 0";
    };
    std::string out = "{\n  \"type\": \"SkinnedMesh\",\n";
    out += "  \"bones\": " + listText<size_t>(bones, 1, [](const size_t& b) { return text(bonePath(b)); }) + ",\n";
    // Only positions are needed, because the bones have no turn at rest.
    out += "  \"bindPoses\": " +
           listText<size_t>(bones, 4, [&](const size_t& b) { return "{\"position\": " + vec(rest[b]) + "}"; }) + ",\n";
    out += "  \"positions\": " + listText<V>(m.vertices, 6, [](const V& v) { return vec(v.position); }) + ",\n";
    out += "  \"normals\": " + listText<V>(m.vertices, 6, normalText) + ",\n";
    // The vertex stores a paint number and the colour is filled in here from the look, so one way
    // of building the mesh serves each outfit.
    out += "  \"colors\": " +
           listText<V>(m.vertices, 10, [&](const V& v) { return text(look.colors[static_cast<size_t>(v.paint)]); }) +
           ",\n";
    out += "  \"boneIndices\": " + listText<V>(m.vertices, 8, indices) + ",\n";
    out += "  \"boneWeights\": " + listText<V>(m.vertices, 8, weights) + ",\n";
    out += "  \"triangles\": " +
           listText<uint32_t>(m.triangles, 24, [](const uint32_t& i) { return std::to_string(i); }) + "\n}\n";
    return out;
}

// The skinned mesh asset of a look, beside the clips.
std::string skinFile(const Look& look) { return "anim/" + look.file.substr(0, look.file.size() - 5) + "_body.json"; }

// Appends the bone and, through itself, everything below it. `depth` only sets the indentation.
// Children are found by scanning the skeleton for bones whose parent is this one, so siblings
// appear in skeleton order.
void boneText(size_t bone, int depth, std::string& out) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out += indent + "{\"name\": " + text(kSkeleton[bone].name) + ", \"position\": " + vec(kSkeleton[bone].offset);
    // The ragdoll part adds its own fields to the bone and gets num() and vec() passed in, so its
    // numbers are written in the same format as the rest.
    out += ragdoll::boneFields(bone, restPositions(), num, vec);
    std::vector<std::string> items;
    for (size_t c = 0; c < static_cast<size_t>(kBones); ++c) {
        if (kSkeleton[c].parent != static_cast<int>(bone)) continue;
        std::string child;
        boneText(c, depth + 1, child);
        items.push_back(child);
    }
    if (items.empty()) {
        out += "}";
        return;
    }
    out += ", \"children\": [\n";
    for (size_t i = 0; i < items.size(); ++i) out += items[i] + (i + 1 < items.size() ? ",\n" : "\n");
    out += indent + "]}";
}

std::string bodyText(const Look& look, const std::string& controller) {
    std::string out = "{\"objects\": [\n  {\"name\": " + text(look.name) +
                      ", \"components\": [{\"type\": \"Animator\", \"controller\": " + text(controller) +
                      ", \"avatar\": \"anim/humanoid_avatar.json\"}, {\"type\": \"SkinnedMeshRenderer\", \"mesh\": " +
                      text(skinFile(look)) + "}], \"children\": [\n";
    // Bone 0 has to be the top of the skeleton, as only the bones below it are reached from here.
    boneText(0, 2, out);
    return out + "\n  ]}\n]}\n";
}

// Eight characters are exactly "#", six digits and the end mark. Clamping keeps each channel at
// two digits: 0.5 becomes 127.5, rounds to 128 and is written as 80, while an unclamped 1.2 would
// need three digits.
std::string hex(float r, float g, float b) {
    char s[8];
    auto byte = [](float v) { return static_cast<int>(std::lround(eng::mathf::clamp01(v) * 255)); };
    std::snprintf(s, sizeof s, "#%02X%02X%02X", byte(r), byte(g), byte(b));
    return s;
}

// Only the civilian depends on the seed; the other four looks are fixed. The order returned is
// also the order of the figures in the viewer.
std::vector<Look> looks(uint64_t seed) {
    // skin, hair, shirt, trousers, boots, belt, headwear, trim, badge, eyes
    Look officer{"police_officer.json", "Police Officer",
                 {"#D9A583", "#3B2A1E", "#1E2D57", "#18203A", "#111111", "#0C0C0C", "#162040", "#0C0C0C", "#D9B440",
                  "#1A1A1A"},
                 Headwear::PoliceCap, true};
    Look enemy{"enemy_humanoid.json", "Enemy",
               {"#B9825F", "#1A1512", "#9A1C1C", "#161616", "#0E0E0E", "#2A2A2A", "#161616", "#7A1414", "#000000",
                "#1A1A1A"},
               Headwear::Beanie, false};
    Look npc{"police_npc.json", "Police NPC",
             {"#C68E6A", "#2A1F17", "#3A5A9E", "#1B2542", "#111111", "#0C0C0C", "#1B2542", "#E8E8E8", "#D9B440",
              "#1A1A1A"},
             Headwear::PoliceCap, true};
    // The civilian's clothes come from the seed: a bright shirt, plain trousers, any skin and hair.
    eng::Random random(seed);
    const float hue = random.range(0.0f, 1.0f);
    auto fromHue = [](float h, float s, float v) {
        // The usual way from hue to red, green and blue, with clamping left to `ch`. Hue 0 gives r
        // = 2, g = 0 and b = -2, clamped to 1, 0, 0, which is red. Saturation then lifts the weak
        // channels: with s = 0.6 and v = 0.4 the strongest is 0.4 and the weakest 0.16.
        const float r = std::abs(h * 6 - 3) - 1, g = 2 - std::abs(h * 6 - 2), b = 2 - std::abs(h * 6 - 4);
        auto ch = [&](float c) { return v * (1 - s + s * eng::mathf::clamp01(c)); };
        return hex(ch(r), ch(g), ch(b));
    };
    // One number sets all three channels, so skin runs along a single line from dark to light and
    // takes no odd tints: 0.35 gives about (0.60, 0.43, 0.31) and 1 gives (0.87, 0.66, 0.52).
    const float skin = random.range(0.35f, 1.0f);
    const std::string skinColor = hex(0.45f + 0.42f * skin, 0.3f + 0.36f * skin, 0.2f + 0.32f * skin);
    Look civilian{"civilian_humanoid.json", "Civilian",
                  {skinColor, fromHue(random.range(0.03f, 0.1f), 0.6f, random.range(0.1f, 0.45f)),
                   fromHue(hue, random.range(0.45f, 0.75f), random.range(0.6f, 0.9f)),
                   fromHue(random.range(0.55f, 0.65f), random.range(0.1f, 0.5f), random.range(0.2f, 0.5f)),
                   fromHue(random.range(0.05f, 0.1f), 0.5f, random.range(0.15f, 0.35f)), "#3A2E26",
                   "#000000", "#8A7A60", "#000000", "#1A1A1A"},
                  Headwear::Hair, false};
    // The traffic's drivers: a short-sleeved work shirt, jeans, brown shoes and a cap.
    Look driver{"driver_humanoid.json", "Driver",
                {"#C99A78", "#2B2118", "#D8B45A", "#3E4A66", "#4A3324", "#2A2018", "#2F6B3A", "#E8E8E8", "#000000",
                 "#1A1A1A"},
                Headwear::Cap, false, true};
    return {officer, enemy, civilian, npc, driver};
}

// --- Viewer scene ------------------------------------------------------------------------------------

std::string viewerScene(const std::vector<Look>& all) {
    std::string out = "{\"objects\": [\n";
    out += "  {\"name\": \"Camera\", \"tag\": \"MainCamera\", \"position\": [0, 1.9, -4.2], \"rotation\": [12, 0, 0], "
           "\"components\": [{\"type\": \"Camera\", \"fieldOfView\": 50, \"backgroundColor\": \"#BFD4E6\"}]},\n";
    out += "  {\"name\": \"Sun\", \"rotation\": [45, -30, 0], \"components\": [{\"type\": \"Light\", \"lightType\": "
           "\"Directional\", \"color\": \"#FFF2DC\", \"intensity\": 1.05}]},\n";
    out += "  {\"name\": \"Atmosphere\", \"components\": [{\"type\": \"SceneAtmosphere\", \"ambientLight\": "
           "\"#7A8696\"}]},\n";
    out += "  {\"name\": \"Ground\", \"components\": [{\"type\": \"PrimitiveMesh\", \"shape\": \"Plane\", "
           "\"size\": 20, \"color\": \"#8C9484\"}]}";
    // Each figure turned a little away from the camera, so poses read in depth; the sink takes the clip
    // events meant for the player's controller.
    for (size_t i = 0; i < all.size(); ++i) {
        // Centres the row on x = 0 with 1.1 m between figures: five of them stand at -2.2, -1.1,
        // 0, 1.1 and 2.2.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(all.size() - 1)) * 1.1f;
        // The template already brings an Animator with the player's controller. Naming the
        // component again here gives the figure the viewer's controller instead, so the templates
        // need no second version for this scene.
        out += ",\n  {\"template\": " + text("templates/" + all[i].file) + ", \"position\": " + vec({x, 0, 0}) +
               ", \"rotation\": [0, 150, 0], \"components\": [{\"type\": \"Animator\", \"controller\": "
               "\"anim/humanoid_viewer_controller.json\"}, {\"type\": \"ClipEventSink\"}]}";
    }
    return out + "\n]}\n";
}

// --- Output ------------------------------------------------------------------------------------------

bool writeFile(const std::filesystem::path& path, const std::string& content) {
    // The result is not looked at, because a folder that could not be made shows up as a failure
    // to open the file, which is reported below.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // Binary mode keeps line ends as they are written, so the files have the same bytes on Windows
    // as elsewhere.
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out) std::fprintf(stderr, "make_humanoid: cannot write %s\n", path.string().c_str());
    return static_cast<bool>(out);
}

}  // namespace

// Returns 2 for wrong arguments, 1 when a file could not be written and 0 otherwise. The looks and
// clips are made once and shared: the looks give the floor test its meshes, and the clip list
// drives both the viewer's controller and the clip files.
int main(int argc, char** argv) {
    generator::Options options;
    if (!generator::parseOptions(argc, argv, options) || options.out.empty()) {
        std::fprintf(stderr, "usage: make_humanoid [--seed N] --out DIR\n");
        return 2;
    }
    const uint64_t seed = options.seed;
    const std::string& outDir = options.out;
    const std::filesystem::path root(outDir);
    bool ok = writeFile(root / "anim/humanoid_avatar.json", avatarText());
    // The call stands before `&& ok` on purpose: after an earlier failure the other order would
    // skip the call, whereas this one still writes the remaining files and reports each that
    // fails.
    ok = writeFile(root / "anim/player_controller.json", playerController()) && ok;
    const std::vector<Look> all = looks(seed);
    const std::vector<ClipRecipe> recipes = clips();
    ok = writeFile(root / "anim/humanoid_viewer_controller.json", viewerController(recipes)) && ok;
    // Needs the full list of looks, so it is built after looks() and before the first clip is
    // written.
    const FloorContact floor(all);
    for (const ClipRecipe& c : recipes) ok = writeFile(root / "anim/clips" / c.file, clipText(c, floor)) && ok;
    for (const Look& look : all) {
        ok = writeFile(root / "templates" / look.file, bodyText(look, "anim/player_controller.json")) && ok;
        ok = writeFile(root / skinFile(look), skinText(look)) && ok;
    }
    ok = writeFile(root / "scenes/humanoid_viewer.json", viewerScene(all)) && ok;
    return ok ? 0 : 1;
}
