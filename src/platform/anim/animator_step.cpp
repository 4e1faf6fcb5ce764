// Animator: one frame of the state machines (time, transitions, cross-fades) and the blend weights of a
// state's clips.
#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"

namespace eng {

namespace {
// Moves each layer's play heads on by one frame and decides when a layer starts to fade to another
// state. step runs before the pose is written: it advances current and next through stepPlaying,
// then either finishes a running fade or lets tryTransitions look for a new one. Time is
// normalised, so stateLength must turn seconds into passes, and for blend trees it takes the
// weights from motionClips. Both that and the pose code use the scratch weighted_, so its contents
// last only until the next such call.
float numberOf(const AnimatorParameter& p, float number, bool flag) {
    return p.type == AnimatorParameterType::Float || p.type == AnimatorParameterType::Int ? number
                                                                                          : (flag ? 1.0f : 0.0f);
}

// 1D: the two children around the parameter share its weight by distance; outside, the nearest end wins.
int blend1D(const std::vector<BlendChild>& children, float x, ClipWeight* out);
}  // namespace

// Returns how many entries of `out` were filled, 0 when there is nothing to play. For a tree that
// is one entry per child, including those with weight 0 or no clip, so callers must test both. A
// missing parameter reads as 0.
int Animator::motionClips(const AnimatorState& state, ClipWeight* out) const {
    if (state.motion == MotionKind::Clip) {
        if (!state.clip) return 0;
        out[0] = {state.clip.get(), 1.0f, 1.0f};
        return 1;
    }
    const auto& children = state.children;
    // A tree grown since the last rebind waits for it (the scratch holds the widest tree seen then).
    if (children.empty() || children.size() > weighted_.size()) return 0;
    const int xi = findParameter(state.blendParameter, AnimatorParameterType::Float, true);
    const float x = xi >= 0 ? parameters_[static_cast<size_t>(xi)].number : 0.0f;
    if (state.motion == MotionKind::Blend1D) return blend1D(children, x, out);

    // 2D, gradient bands: each child's weight falls off toward every other child; then normalised.
    const int yi = findParameter(state.blendParameterY, AnimatorParameterType::Float, true);
    const Vec2 p{x, yi >= 0 ? parameters_[static_cast<size_t>(yi)].number : 0.0f};
    float total = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        // Each other child lowers the weight by how far p lies along the edge toward it, and the
        // lowest result counts. With children at (0,0) and (1,0) and p at (0.25,0), the first gets
        // 1 - 0.25 = 0.75 and the second 0.25.
        float w = 1;
        for (size_t j = 0; j < children.size() && w > 0; ++j) {
            if (i == j) continue;
            const Vec2 edge = children[j].position - children[i].position;
            const float sqr = sqrLength(edge);
            // Two children at the same position have no edge to divide by; they ignore each other
            // and end with equal weights.
            if (sqr <= 0) continue;
            w = std::min(w, mathf::clamp01(1 - dot(p - children[i].position, edge) / sqr));
        }
        out[i] = {children[i].clip.get(), w, children[i].timeScale};
        total += w;
    }
    for (size_t i = 0; i < children.size(); ++i) out[i].weight = total > 0 ? out[i].weight / total : 0;
    return static_cast<int>(children.size());
}

namespace {
// Finds the nearest threshold on either side of x in one scan, so the children need no sorting; of
// equal thresholds the first is used. With thresholds 0, 2 and 6 and x = 3, u is (3 - 2) / (6 - 2)
// = 0.25, giving 0.75 to the child at 2 and 0.25 to the one at 6. The caller has ruled out an
// empty list.
int blend1D(const std::vector<BlendChild>& children, float x, ClipWeight* out) {
    int below = -1, above = -1;
    for (size_t i = 0; i < children.size(); ++i) {
        const float t = children[i].threshold;
        if (t <= x && (below < 0 || t > children[static_cast<size_t>(below)].threshold)) below = static_cast<int>(i);
        if (t >= x && (above < 0 || t < children[static_cast<size_t>(above)].threshold)) above = static_cast<int>(i);
    }
    for (size_t i = 0; i < children.size(); ++i) out[i] = {children[i].clip.get(), 0.0f, children[i].timeScale};
    if (below < 0) below = above;
    if (above < 0) above = below;
    const float t0 = children[static_cast<size_t>(below)].threshold;
    const float t1 = children[static_cast<size_t>(above)].threshold;
    const float u = t1 > t0 ? (x - t0) / (t1 - t0) : 0.0f;
    // Added rather than assigned, because below and above may be the same child, which must then
    // end with the whole weight.
    out[static_cast<size_t>(below)].weight += 1 - u;
    out[static_cast<size_t>(above)].weight += u;
    return static_cast<int>(children.size());
}
}  // namespace

float Animator::stateLength(const AnimatorState& state) const {
    if (state.motion == MotionKind::Clip) return state.clip ? state.clip->length : 0.0f;
    // The parameters and scratch belong to the bound controller, so until a rebind a tree reports
    // length 0.
    if (bound_ != controller.get() || weighted_.size() < state.children.size()) return 0;
    // Children play in step: one pass lasts their lengths averaged by weight.
    ClipWeight* scratch = weighted_.data();
    const int n = motionClips(state, scratch);
    float length = 0, total = 0;
    for (int i = 0; i < n; ++i) {
        if (!scratch[i].clip || scratch[i].weight <= 0) continue;
        // A child's time scale shortens its pass: clips of 1 s and 2 s at equal weight give 1.5 s,
        // or 1 s if the second has time scale 2.
        length += scratch[i].weight * scratch[i].clip->length / std::max(scratch[i].timeScale, 1e-3f);
        total += scratch[i].weight;
    }
    return total > 0 ? length / total : 0.0f;
}

// Keeps the old time in `previous`, since exit times, clip events and root motion all work on the
// span between the two. A state of length 0 stands still, leaving that span empty. With dt 0.5,
// speed 2 and length 4, time grows by 0.25.
void Animator::stepPlaying(const AnimatorState& state, Playing& p, float dt) const {
    p.previous = p.time;
    const float length = stateLength(state);
    if (length > 0) p.time += dt * state.speed / length;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const auto& list = controller->parameters;
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const AnimatorParameter& p) { return p.name == c.parameter; });
        // An unknown parameter blocks its transition, even under IfNot.
        if (it == list.end()) {
            warnOnce("parameter", c.parameter);
            return false;
        }
        const ParameterValue& v = parameters_[static_cast<size_t>(it - list.begin())];
        const float number = numberOf(*it, v.number, v.flag);
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If: holds = number != 0; break;
            case ConditionMode::IfNot: holds = number == 0; break;
            case ConditionMode::Greater: holds = number > c.threshold; break;
            case ConditionMode::Less: holds = number < c.threshold; break;
            case ConditionMode::Equals: holds = number == c.threshold; break;
            case ConditionMode::NotEqual: holds = number != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::exitReached(const AnimatorTransition& t, const Playing& p) const {
    // With exitTime 0.75, a step from 1.7 to 1.8 takes the floor from 0 to 1 and is met; a step
    // from 1.8 to 1.9 stays at 1 and is not.
    if (!t.hasExitTime) return true;
    // Below 1 the exit comes round in every loop: met when this frame crossed exitTime + n.
    if (t.exitTime < 1) return std::floor(p.time - t.exitTime) > std::floor(p.previous - t.exitTime);
    return p.time >= t.exitTime;
}

void Animator::consumeTriggers(const AnimatorTransition& t) {
    const auto& list = controller->parameters;
    for (const AnimatorCondition& c : t.conditions)
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == c.parameter && list[i].type == AnimatorParameterType::Trigger)
                parameters_[i].flag = false;
}

// Starts at most one fade: the first transition that passes wins, so list order is priority.
bool Animator::tryTransitions(int layer) {
    if (static_cast<size_t>(layer) >= controller->layers.size()) return false;
    const AnimatorLayer& data = controller->layers[static_cast<size_t>(layer)];
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    const AnimatorState* current = stateOf(layer, run.current);
    auto take = [&](const AnimatorTransition& t, bool anyState) {
        int l = 0, dest = -1;
        if (!findState(layer, t.destination, l, dest)) {
            warnOnce("state", t.destination);
            return false;
        }
        if (anyState && dest == run.current.state && !t.canTransitionToSelf) return false;
        if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every frame
        if (!exitReached(t, run.current) || !conditionsHold(t)) return false;
        // Used up only once every check has passed, so a trigger set early waits for the exit time
        // instead of being lost.
        consumeTriggers(t);
        float seconds = t.duration;
        // Converts a share of the source state into seconds: 0.25 of a 2 s state at speed 2 is
        // 0.25 s. The floor on speed avoids dividing by zero for a halted state.
        if (!t.fixedDuration && current)
            seconds = t.duration * stateLength(*current) / std::max(std::abs(current->speed), 1e-3f);
        startFade(layer, dest, seconds, t.offset);
        return true;
    };
    for (const AnimatorTransition& t : data.anyStateTransitions)
        if (take(t, true)) return true;
    if (current)
        for (const AnimatorTransition& t : current->transitions)
            if (take(t, false)) return true;
    return false;
}

void Animator::step(int layer, float dt) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    if (const AnimatorState* s = stateOf(layer, run.current)) stepPlaying(*s, run.current, dt);
    if (run.next.state >= 0) {
        if (const AnimatorState* s = stateOf(layer, run.next)) stepPlaying(*s, run.next, dt);
        run.fadeElapsed += dt;
        if (run.fadeElapsed >= run.fadeSeconds) {
            // Copies the time and previous time too, so the new state plays on without a jump and
            // this frame's events and root motion still see its step.
            run.current = run.next;
            run.next = {};
        }
        // Transitions are not tested while a fade runs, nor in the frame that ends it; they resume
        // on the next step.
        return;
    }
    tryTransitions(layer);
}

}  // namespace eng
