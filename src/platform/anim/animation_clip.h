#pragma once
// AnimationClip: keyframed motion of a set of objects below an animator (bones of a character, the rotor of
// a helicopter, a door's leaf). Each track animates one object, found by its path from the animator's
// object ("" is the animator's own object), through the engine's AnimationCurve: position x/y/z, rotation
// as a quaternion x/y/z/w (normalised after sampling) and scale x/y/z; a channel with no keys is left alone.
// Named float curves drive animator parameters of the same name; events call methods by name on the
// animator's object; the root curves hold where the character's root is over the clip, and the animator
// turns them into root motion (the change between two evaluations).
#include <string>
#include <vector>

#include "platform/math/curve.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace eng {

struct TransformCurves {
    std::string path;
    AnimationCurve positionX, positionY, positionZ;
    AnimationCurve rotationX, rotationY, rotationZ, rotationW;
    AnimationCurve scaleX, scaleY, scaleZ;
};

struct FloatCurve {
    std::string name;
    AnimationCurve curve;
};

enum class EventArgument { None, Int, Float, String };

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string function;
    EventArgument argument = EventArgument::None;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

class GameObject;
// Calls the event's method, with its argument, on every component of `target` that has it; false when
// none has.
bool deliverEvent(GameObject& target, const AnimationEvent& event);

// A data asset: {"type": "AnimationClip", "length": 1.2, "loop": true, "tracks": [...], "events": [...]}.
struct AnimationClip {
    float length = 0;  // seconds; 0 takes the last key's time
    bool loop = false;
    std::vector<TransformCurves> tracks;
    std::vector<FloatCurve> curves;
    std::vector<AnimationEvent> events;  // in any order
    TransformCurves root;                // root motion: the root's position and rotation over the clip

    void onEnable() { prepare(); }  // once, when read from its file
    // Sorts events by time and fills in the length; call after building a clip in code.
    void prepare();
};

// A pose of one track at one time: which channels the track has, and their values.
struct TrackSample {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    bool hasPosition = false, hasRotation = false, hasScale = false;
};

TrackSample sampleTrack(const TransformCurves& track, float seconds);
// The root's position and rotation at `seconds` (zero and identity where the root curves are empty).
void sampleRoot(const AnimationClip& clip, float seconds, Vec3& position, Quat& rotation);
// The clip's own time of a normalised time: wrapped for a loop, clamped otherwise.
float clipSeconds(const AnimationClip& clip, float normalizedTime);

// --- Building clips in code (content tools, tests) ---
// Keys with straight-line tangents, so a clip moves at an even rate between its keys.
void addPositionKey(TransformCurves& track, float time, Vec3 position);
void addRotationKey(TransformCurves& track, float time, Quat rotation);
// Sets every key's tangents to the slopes of the straight lines to its neighbours.
void makeLinear(AnimationCurve& curve);

}  // namespace eng
