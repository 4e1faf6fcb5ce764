// Animator: one frame's evaluation: the layers' poses onto the bones, float curves into parameters, root
// motion, then the IK passes and the clip events that were passed over.
#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/type_core.h"

namespace eng {

namespace {
// A frame longer than this many passes of a looping clip counts only this many (events, root motion).
constexpr int kMaxLoopsPerFrame = 16;

struct Motion {
    Vec3 position;
    Quat rotation;
};

// The root's movement from s0 to s1 seconds, in the root's own axes at s0.
Motion rootSegment(const AnimationClip& clip, float s0, float s1) {
    Vec3 p0, p1;
    Quat r0, r1;
    sampleRoot(clip, s0, p0, r0);
    sampleRoot(clip, s1, p1, r1);
    const Quat back = inverse(r0);
    return {back * (p1 - p0), back * r1};
}

Motion then(const Motion& a, const Motion& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}

Motion rootMotion(const AnimationClip& clip, float from, float to) {
    if (to < from) {
        const Motion forward = rootMotion(clip, to, from);
        const Quat back = inverse(forward.rotation);
        return {-(back * forward.position), back};
    }
    if (!clip.loop) return rootSegment(clip, clipSeconds(clip, from), clipSeconds(clip, to));
    const int loops = std::min(mathf::floorToInt(to) - mathf::floorToInt(from), kMaxLoopsPerFrame);
    if (loops == 0) return rootSegment(clip, clipSeconds(clip, from), clipSeconds(clip, to));
    Motion m = rootSegment(clip, clipSeconds(clip, from), clip.length);
    const Motion whole = rootSegment(clip, 0, clip.length);
    for (int i = 1; i < loops; ++i) m = then(m, whole);
    return then(m, rootSegment(clip, 0, clipSeconds(clip, to)));
}

void addRotation(Quat& sum, Quat q, float w) {
    if (dot(sum, q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
    sum = {sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w, sum.w + q.w * w};
}

// A layer's sum for one bone, topped up with the rest pose where its states cover less than all of it.
Vec3 settle(Vec3 sum, float weight, Vec3 rest) { return weight >= 1 ? sum / weight : sum + rest * (1 - weight); }
Quat settle(Quat sum, float weight, Quat rest) {
    if (weight < 1) addRotation(sum, rest, 1 - weight);
    return normalize(sum);
}

}  // namespace

void Animator::addRootMotion(const AnimationClip& clip, float from, float to, float weight) {
    if (clip.length <= 0 || from == to) return;
    const Motion m = rootMotion(clip, from, to);
    localDelta_ += m.position * weight;
    localTurn_ = localTurn_ * slerp(Quat::identity(), m.rotation, weight);
}

void Animator::queueEvents(const AnimationClip& clip, float from, float to) {
    if (clip.events.empty() || clip.length <= 0 || to <= from) return;
    // Each event fires once for every pass of the play head over its time, over [from, to) in clip seconds.
    const float a = from * clip.length, b = to * clip.length;
    const int first = clip.loop ? mathf::floorToInt(from) : 0;
    const int last = clip.loop ? std::min(mathf::floorToInt(to), first + kMaxLoopsPerFrame) : 0;
    for (int pass = first; pass <= last; ++pass) {
        for (const AnimationEvent& e : clip.events) {
            const float t = e.time + static_cast<float>(pass) * clip.length;
            if (t >= a && t < b) pendingEvents_.push_back(&e);
        }
    }
}

void Animator::accumulate(int layer, const Playing& p, float weight, bool rootMotion) {
    const AnimatorState* state = stateOf(layer, p);
    if (!state || weight <= 0) return;
    const int n = motionClips(*state, weighted_.data());
    const std::vector<char>& mask = layers_[static_cast<size_t>(layer)].mask;
    int strongest = -1;
    for (int i = 0; i < n; ++i) {
        const ClipWeight& cw = weighted_[static_cast<size_t>(i)];
        const ClipBinding* cb = cw.clip && cw.weight > 0 ? clipBinding(cw.clip) : nullptr;
        if (!cb) continue;
        if (strongest < 0 || cw.weight > weighted_[static_cast<size_t>(strongest)].weight) strongest = i;
        const AnimationClip& clip = *cw.clip;
        const float w = weight * cw.weight;
        const float seconds = clipSeconds(clip, p.time);
        // Tracks or curves added to a clip after the last rebind are not bound yet.
        for (size_t t = 0; t < std::min(clip.tracks.size(), cb->trackBinding.size()); ++t) {
            const int b = cb->trackBinding[t];
            if (b < 0 || !mask[static_cast<size_t>(b)]) continue;
            const TrackSample s = sampleTrack(clip.tracks[t], seconds);
            Blend& blend = blend_[static_cast<size_t>(b)];
            if (s.hasPosition) {
                blend.position += s.position * w;
                blend.positionWeight += w;
            }
            if (s.hasRotation) {
                addRotation(blend.rotation, s.rotation, w);
                blend.rotationWeight += w;
            }
            if (s.hasScale) {
                blend.scale += s.scale * w;
                blend.scaleWeight += w;
            }
        }
        for (size_t c = 0; c < std::min(clip.curves.size(), cb->curveParameter.size()); ++c) {
            const int param = cb->curveParameter[c];
            if (param < 0) continue;
            curveSum_[static_cast<size_t>(param)] += w * clip.curves[c].curve.evaluate(seconds);
            curveWeight_[static_cast<size_t>(param)] += w;
        }
        if (rootMotion) addRootMotion(clip, p.previous, p.time, w);
    }
    // A blend tree's events come from its strongest clip only, so footsteps of blended gaits do not double.
    if (strongest >= 0) queueEvents(*weighted_[static_cast<size_t>(strongest)].clip, p.previous, p.time);
}

void Animator::writePose() {
    for (size_t b = 0; b < bindings_.size(); ++b) {
        posePosition_[b] = bindings_[b].restPosition;
        poseRotation_[b] = bindings_[b].restRotation;
        poseScale_[b] = bindings_[b].restScale;
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& run = layers_[l];
        const float layerWeight = l == 0 ? 1.0f : run.weight;
        const int layer = static_cast<int>(l);
        const float fade = run.next.state >= 0 && run.fadeSeconds > 0
                               ? mathf::clamp01(run.fadeElapsed / run.fadeSeconds) : 0.0f;
        // A layer faded out keeps time but neither poses nor fires events. Root motion comes from the base.
        if (layerWeight <= 0) continue;
        accumulate(layer, run.current, 1 - fade, l == 0);
        accumulate(layer, run.next, fade, l == 0);
        for (size_t b = 0; b < bindings_.size(); ++b) {
            Blend& blend = blend_[b];
            const Binding& rest = bindings_[b];
            if (blend.positionWeight > 0)
                posePosition_[b] = lerp(posePosition_[b], settle(blend.position, blend.positionWeight,
                                                                 rest.restPosition), layerWeight);
            if (blend.rotationWeight > 0)
                poseRotation_[b] = slerp(poseRotation_[b], settle(blend.rotation, blend.rotationWeight,
                                                                  rest.restRotation), layerWeight);
            if (blend.scaleWeight > 0)
                poseScale_[b] = lerp(poseScale_[b], settle(blend.scale, blend.scaleWeight, rest.restScale),
                                     layerWeight);
            blend = {};
        }
    }
    for (size_t b = 0; b < bindings_.size(); ++b) {
        Transform* bone = resolve(bindings_[b].target);
        if (!bone) continue;
        Transform& t = *bone;
        t.setLocalPositionAndRotation(posePosition_[b], poseRotation_[b]);
        if (!(t.localScale() == poseScale_[b])) t.setLocalScale(poseScale_[b]);
    }
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (curveWeight_[i] > 0) parameters_[i].number = curveSum_[i] / curveWeight_[i];
        curveSum_[i] = 0;
        curveWeight_[i] = 0;
    }
}

void Animator::deliverRootMotion() {
    Transform& t = transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    deltaPosition_ = rotation * localDelta_;
    deltaRotation_ = normalize(localTurn_);
    rootPosition_ = position + deltaPosition_;
    rootRotation_ = normalize(rotation * deltaRotation_);
    if (applyRootMotion && !(localDelta_ == Vec3::zero() && localTurn_ == Quat::identity()))
        t.setPositionAndRotation(rootPosition_, rootRotation_);
    const auto& components = gameObject().components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if ((c.type().callbacks & kCbAnimatorMove) && !c.removed() && c.isActiveAndEnabled()) c.onAnimatorMove();
    }
}

void Animator::fireEvents() {
    if (pendingEvents_.empty()) return;
    // Handlers may swap the controller; the clips stay alive until the last event has been delivered.
    const Asset<AnimatorController> keep = controller;
    for (const AnimationEvent* e : pendingEvents_)
        if (!deliverEvent(gameObject(), *e)) warnOnce("method for the clip event", e->function);
    pendingEvents_.clear();
}

void Animator::advance(float dt) {
    ensureBound();
    if (!bound_ || layers_.empty()) return;
    dt *= speed;
    localDelta_ = Vec3::zero();
    localTurn_ = Quat::identity();
    const int layers = static_cast<int>(std::min(layers_.size(), controller->layers.size()));
    for (int l = 0; l < layers; ++l) step(l, dt);
    writePose();
    deliverRootMotion();
    for (int l = 0; l < layers; ++l)
        if (controller->layers[static_cast<size_t>(l)].ikPass) runIK(l);
    fireEvents();
}

}  // namespace eng
