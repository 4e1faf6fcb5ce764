/*
 * Samples keyframed curves into poses, maps normalised time to clip seconds and calls the methods
 * that events name. In code a clip is built with the key helpers, which keep tangents linear, and
 * then goes through prepare, which sorts the events and sets the length that clipSeconds
 * multiplies by. The seconds it returns are what sampleTrack and sampleRoot take; sampling keeps
 * no state between calls.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

#include "platform/math/mathf.h"
#include "platform/scene/object.h"
#include "platform/scene/type_core.h"

namespace eng {

namespace {
// Reads only the back key, so it counts on the keys being in time order.
float lastKeyTime(const AnimationCurve& c, float longest) {
    return c.keys.empty() ? longest : std::max(longest, c.keys.back().time);
}

float lastKeyTime(const TransformCurves& t, float longest) {
    for (const AnimationCurve* c : {&t.positionX, &t.positionY, &t.positionZ, &t.rotationX, &t.rotationY,
                                    &t.rotationZ, &t.rotationW, &t.scaleX, &t.scaleY, &t.scaleZ})
        longest = lastKeyTime(*c, longest);
    return longest;
}

bool any(const AnimationCurve& a, const AnimationCurve& b, const AnimationCurve& c) {
    return !a.keys.empty() || !b.keys.empty() || !c.keys.empty();
}

// Redoes the whole curve, since a new key changes the slopes beside it; tangents set by hand are
// overwritten.
void addLinearKey(AnimationCurve& curve, float time, float value) {
    curve.addKey({time, value, 0, 0});
    makeLinear(curve);
}
}  // namespace

void AnimationClip::prepare() {
    // Stable, so events that share a time keep their authored order.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // A length already set wins, so calling again after adding later keys does not extend the
    // clip. Events are not counted below: a clip with events alone keeps length 0.
    if (length > 0) return;
    float longest = lastKeyTime(root, 0);
    for (const TransformCurves& t : tracks) longest = lastKeyTime(t, longest);
    for (const FloatCurve& f : curves) longest = lastKeyTime(f.curve, longest);
    length = longest;
}

TrackSample sampleTrack(const TransformCurves& t, float s) {
    TrackSample out;
    out.hasPosition = any(t.positionX, t.positionY, t.positionZ);
    if (out.hasPosition) out.position = {t.positionX.evaluate(s), t.positionY.evaluate(s), t.positionZ.evaluate(s)};
    out.hasRotation = any(t.rotationX, t.rotationY, t.rotationZ) || !t.rotationW.keys.empty();
    if (out.hasRotation) {
        // A missing w reads 1, so a track keyed only on x/y/z still makes a rotation.
        const float w = t.rotationW.keys.empty() ? 1.0f : t.rotationW.evaluate(s);
        // Blending the components one by one shortens the quaternion: halfway from (0,0,0,1) to
        // (0,0,1,0) on linear keys is (0,0,0.5,0.5), of length about 0.71.
        out.rotation = normalize(Quat{t.rotationX.evaluate(s), t.rotationY.evaluate(s), t.rotationZ.evaluate(s), w});
    }
    out.hasScale = any(t.scaleX, t.scaleY, t.scaleZ);
    if (out.hasScale) out.scale = {t.scaleX.evaluate(s), t.scaleY.evaluate(s), t.scaleZ.evaluate(s)};
    return out;
}

void sampleRoot(const AnimationClip& clip, float seconds, Vec3& position, Quat& rotation) {
    const TrackSample s = sampleTrack(clip.root, seconds);
    position = s.hasPosition ? s.position : Vec3::zero();
    rotation = s.hasRotation ? s.rotation : Quat::identity();
}

float clipSeconds(const AnimationClip& clip, float normalizedTime) {
    if (clip.length <= 0) return 0;
    if (clip.loop) {
        // Subtracting the floor works for negative times too: 2.25 gives 0.25 and -0.25 gives
        // 0.75. A loop at exactly 1 is back at 0, while a clamped clip stays at its end.
        const float wrapped = normalizedTime - static_cast<float>(mathf::floorToInt(normalizedTime));
        return wrapped * clip.length;
    }
    return mathf::clamp01(normalizedTime) * clip.length;
}

void addPositionKey(TransformCurves& t, float time, Vec3 p) {
    addLinearKey(t.positionX, time, p.x);
    addLinearKey(t.positionY, time, p.y);
    addLinearKey(t.positionZ, time, p.z);
}

void addRotationKey(TransformCurves& t, float time, Quat q) {
    // Keep neighbouring keys in the same hemisphere so the blend between them takes the short way.
    if (!t.rotationW.keys.empty()) {
        // q and -q are the same rotation, so flipping changes the blend and not the pose. Only the
        // last key is compared, so add keys in rising time.
        const auto& k = t.rotationW.keys.back();
        const Quat last{t.rotationX.evaluate(k.time), t.rotationY.evaluate(k.time), t.rotationZ.evaluate(k.time),
                        k.value};
        if (dot(last, q) < 0) q = Quat{-q.x, -q.y, -q.z, -q.w};
    }
    addLinearKey(t.rotationX, time, q.x);
    addLinearKey(t.rotationY, time, q.y);
    addLinearKey(t.rotationZ, time, q.z);
    addLinearKey(t.rotationW, time, q.w);
}

// Needs keys in time order. For (time, value) keys (0,0), (2,4), (3,1) the middle one gets in 2
// and out -3. A tangent stays 0 at the outer ends and between keys of equal time, where the slope
// would divide by zero.
void makeLinear(AnimationCurve& curve) {
    auto& keys = curve.keys;
    for (size_t i = 0; i < keys.size(); ++i) {
        float in = 0, out = 0;
        if (i > 0 && keys[i].time > keys[i - 1].time)
            in = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
        if (i + 1 < keys.size() && keys[i + 1].time > keys[i].time)
            out = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
        keys[i].inTangent = in;
        keys[i].outTangent = out;
    }
}

bool deliverEvent(GameObject& target, const AnimationEvent& event) {
    Arg arg;
    switch (event.argument) {
        case EventArgument::Int: arg = event.intParameter; break;
        case EventArgument::Float: arg = event.floatParameter; break;
        case EventArgument::String: arg = event.stringParameter; break;
        // The method is still called, with arg left as constructed.
        case EventArgument::None: break;
    }
    bool received = false;
    const auto& components = target.components();
    for (size_t i = 0; i < components.size(); ++i) {  // by index: a call may add components
        Component& c = *components[i];
        if (c.removed()) continue;
        if (const MethodInfo* m = c.type().findMethod(event.function)) {
            m->call(c, arg);
            received = true;
        }
    }
    return received;
}

}  // namespace eng
