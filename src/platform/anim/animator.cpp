// Animator: bindings, parameters, state control and the queries game code makes. The per-frame work is in
// animator_step.cpp (state machines), animator_pose.cpp (pose, root motion, events) and animator_ik.cpp.
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/anim/animation_system.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"

namespace eng {

namespace {
// Lets callers qualify a state by its layer: with layer "Base", "Base.Run" gives "Run", while
// "Run", "Other.Run" and "Base." come back unchanged.
std::string_view stateOnly(std::string_view name, std::string_view layerName) {
    if (name.size() > layerName.size() + 1 && name.substr(0, layerName.size()) == layerName &&
        name[layerName.size()] == '.')
        return name.substr(layerName.size() + 1);
    return name;
}

// An empty mask lets everything through. Otherwise an entry covers its own path and what lies
// below it; the '/' test keeps "Hips/Leg" from covering "Hips/Leg2". The animator's own path ""
// then passes only if the mask has an empty entry.
bool pathInMask(const std::string& path, const std::vector<std::string>& mask) {
    if (mask.empty()) return true;
    for (const std::string& m : mask)
        if (path == m || (path.size() > m.size() && path.compare(0, m.size(), m) == 0 && path[m.size()] == '/'))
            return true;
    return false;
}

// Null clips are skipped. A clip used by two blend children is passed twice, so callers must cope
// with repeats.
void forEachClip(const AnimatorState& s, auto&& fn) {
    if (s.motion == MotionKind::Clip) {
        if (s.clip) fn(*s.clip.get());
        return;
    }
    for (const BlendChild& c : s.children)
        if (c.clip) fn(*c.clip.get());
}
}  // namespace

// Having no system yet is fine, as the AnimationSystem constructor picks up enabled animators. The
// first binding records the present transforms as the rest pose; enabling again with the same
// controller and avatar keeps bindings, parameters and states.
void Animator::onEnable() {
    if (AnimationSystem* system = AnimationSystem::of(gameObject().world())) system->attach(*this);
    ensureBound();
}

void Animator::onDisable() {
    if (system_) system_->detach(*this);
}

// Logs each kind and name once per animator. The 3 in the size is the space and two quotes: kind
// "state" with name "Run" makes 5 + 3 + 3 = 11 characters. The name is compared from kind.size() +
// 2, past the space and the opening quote.
bool Animator::warnOnce(std::string_view kind, std::string_view name) const {
    // Keys are "<kind> \"<name>\"", the tail of the line; compared in place so a repeat allocates nothing.
    const size_t size = kind.size() + name.size() + 3;
    for (const std::string& w : warned_)
        if (w.size() == size && w.compare(0, kind.size(), kind) == 0 &&
            w.compare(kind.size() + 2, name.size(), name) == 0)
            return false;
    std::string key = std::string(kind) + " \"" + std::string(name) + "\"";
    log::warning("Animator \"" + gameObject().name() + "\": no " + key);
    warned_.push_back(std::move(key));
    return true;
}

// --- Bindings -----------------------------------------------------------------------

void Animator::ensureBound() {
    // Only a different controller or avatar object triggers a rebind. Changing the lists of the
    // bound one in place goes unnoticed here, though layers_ and parameters_ are indexed by those
    // lists.
    if (bound_ != controller.get() || boundAvatar_ != avatar.get()) rebind();
}

// Returns the path's index in the parallel bindingPaths_ and bindings_, adding it on first use so
// that clips moving the same bone share one slot; -1 when the path leads nowhere.
int Animator::addBinding(const std::string& path, const std::vector<std::string>& oldPaths,
                         const std::vector<Binding>& oldBindings) {
    for (size_t i = 0; i < bindingPaths_.size(); ++i)
        if (bindingPaths_[i] == path) return static_cast<int>(i);
    Transform* target = path.empty() ? &transform() : transform().find(path);
    if (!target) return -1;
    bindingPaths_.push_back(path);
    // A bone bound before keeps the rest pose it had then: by now it wears the last animated pose.
    const Binding* old = nullptr;
    for (size_t i = 0; i < oldPaths.size(); ++i)
        if (oldPaths[i] == path && oldBindings[i].target == target->gameObject().handle()) old = &oldBindings[i];
    // The handle must match as well as the path: if another object now sits there, its present
    // transform becomes the rest pose.
    bindings_.push_back(old ? *old
                            : Binding{target->gameObject().handle(), target->localPosition(),
                                      target->localRotation(), target->localScale()});
    return static_cast<int>(bindings_.size()) - 1;
}

// Rebuilds everything derived from the controller and avatar. Parameters return to their defaults,
// layer weights to the authored ones and layers to their default states; rest poses of bones that
// were already bound carry over.
void Animator::rebind() {
    bound_ = controller.get();
    boundAvatar_ = avatar.get();
    const std::vector<std::string> oldPaths = std::move(bindingPaths_);
    const std::vector<Binding> oldBindings = std::move(bindings_);
    bindingPaths_.clear();
    bindings_.clear();
    layers_.clear();
    clips_.clear();
    parameters_.clear();
    const HumanBoneTable found = avatar ? bindHumanBones(*avatar, transform()) : HumanBoneTable{};
    for (size_t i = 0; i < found.size(); ++i) bones_[i] = found[i] ? found[i]->gameObject().handle() : Handle{};
    // The avatar's bones are bound too, so IK always starts from the animated (or rest) pose.
    if (avatar)
        for (const AvatarBone& b : avatar->bones) addBinding(b.path, oldPaths, oldBindings);
    // With no controller there is nothing to play, but the avatar's bones stay bound.
    if (!bound_) return;
    const AnimatorController& c = *bound_;
    for (const AnimatorParameter& p : c.parameters) {
        // One slot per controller parameter in the same order, so an index from findParameter fits
        // both lists. Ints share the float field and getInteger casts them back; triggers start
        // unset.
        ParameterValue v;
        v.number = p.type == AnimatorParameterType::Int ? static_cast<float>(p.defaultInt) : p.defaultFloat;
        v.flag = p.type == AnimatorParameterType::Bool && p.defaultBool;
        parameters_.push_back(v);
    }
    // Largest blend child count in the controller, never below 1; it sizes weighted_ at the end.
    size_t widest = 1;
    for (const AnimatorLayer& layer : c.layers) {
        for (const AnimatorState& s : layer.states) {
            widest = std::max(widest, s.children.size());
            forEachClip(s, [&](const AnimationClip& clip) {
                // A clip used by several states is bound once.
                if (clipBinding(&clip)) return;
                ClipBinding cb{&clip, {}, {}};
                for (const TransformCurves& t : clip.tracks) {
                    const int index = addBinding(t.path, oldPaths, oldBindings);
                    if (index < 0)
                        warnOnce("bone", t.path);
                    // A missing bone is stored as -1 and not left out, so trackBinding stays index
                    // for index with clip.tracks. curveParameter does the same for clip.curves,
                    // but without a warning.
                    cb.trackBinding.push_back(index);
                }
                for (const FloatCurve& f : clip.curves)
                    cb.curveParameter.push_back(findParameter(f.name, AnimatorParameterType::Float, false));
                clips_.push_back(std::move(cb));
            });
        }
    }
    // A second pass, because a mask needs one entry per binding and bindingPaths_ is complete only
    // once the clips of all layers are bound.
    for (const AnimatorLayer& layer : c.layers) {
        auto check = [&](const AnimatorTransition& t) {
            if (!t.hasExitTime && t.conditions.empty())
                warnOnce("exit time or condition on the transition to", t.destination);
        };
        for (const AnimatorTransition& t : layer.anyStateTransitions) check(t);
        for (const AnimatorState& s : layer.states)
            for (const AnimatorTransition& t : s.transitions) check(t);
        LayerRun run;
        run.weight = layer.weight;
        for (const std::string& path : bindingPaths_) run.mask.push_back(pathInMask(path, layer.mask) ? 1 : 0);
        // -1 means the layer has no states; a default name that matches none falls back to state
        // 0.
        int first = layer.states.empty() ? -1 : 0;
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == layer.defaultState) first = static_cast<int>(i);
        run.current.state = first;
        layers_.push_back(std::move(run));
    }
    // Pose buffers run parallel to bindings_ and curve sums to parameters_, so they are sized once
    // both are final.
    const size_t n = bindings_.size();
    blend_.assign(n, {});
    posePosition_.assign(n, {});
    poseRotation_.assign(n, {});
    poseScale_.assign(n, {});
    curveSum_.assign(parameters_.size(), 0);
    curveWeight_.assign(parameters_.size(), 0);
    weighted_.assign(widest, {});
    size_t events = 0;
    for (const ClipBinding& cb : clips_) events += cb.clip->events.size();
    pendingEvents_.reserve(events * 2 + 8);
}

const Animator::ClipBinding* Animator::clipBinding(const AnimationClip* clip) const {
    for (const ClipBinding& cb : clips_)
        if (cb.clip == clip) return &cb;
    return nullptr;
}

// --- Parameters -----------------------------------------------------------------------

int Animator::findParameter(std::string_view name, AnimatorParameterType type, bool warn) const {
    if (controller) {
        const auto& list = controller->parameters;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].name != name) continue;
            const bool flagLike = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            const bool listFlagLike =
                list[i].type == AnimatorParameterType::Bool || list[i].type == AnimatorParameterType::Trigger;
            if (list[i].type == type || (flagLike && listFlagLike)) return static_cast<int>(i);
            break;
        }
    }
    if (warn) warnOnce("parameter", name);
    return -1;
}

bool Animator::hasParameter(std::string_view name) const {
    if (!controller) return false;
    for (const AnimatorParameter& p : controller->parameters)
        if (p.name == name) return true;
    return false;
}

// The index comes from the current controller, but parameters_ belongs to the bound one. When they
// differ this returns -1, so the getters, which are const and do not rebind, give 0 or false; the
// setters call ensureBound first.
int Animator::boundParameter(std::string_view name, AnimatorParameterType type) const {
    const int i = findParameter(name, type, true);
    return bound_ == controller.get() ? i : -1;
}

float Animator::getFloat(std::string_view name) const {
    const int i = boundParameter(name, AnimatorParameterType::Float);
    return i >= 0 ? parameters_[static_cast<size_t>(i)].number : 0.0f;
}

int Animator::getInteger(std::string_view name) const {
    const int i = boundParameter(name, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(parameters_[static_cast<size_t>(i)].number) : 0;
}

bool Animator::getBool(std::string_view name) const {
    const int i = boundParameter(name, AnimatorParameterType::Bool);
    return i >= 0 && parameters_[static_cast<size_t>(i)].flag;
}

void Animator::setFloat(std::string_view name, float number) {
    ensureBound();
    const int i = boundParameter(name, AnimatorParameterType::Float);
    if (i >= 0) parameters_[static_cast<size_t>(i)].number = number;
}

void Animator::setInteger(std::string_view name, int number) {
    ensureBound();
    const int i = boundParameter(name, AnimatorParameterType::Int);
    if (i >= 0) parameters_[static_cast<size_t>(i)].number = static_cast<float>(number);
}

void Animator::setBool(std::string_view name, bool flag) {
    ensureBound();
    const int i = boundParameter(name, AnimatorParameterType::Bool);
    if (i >= 0) parameters_[static_cast<size_t>(i)].flag = flag;
}

// Raises the same flag a Bool uses, so getBool can read it and a Bool parameter is accepted here
// too.
void Animator::setTrigger(std::string_view name) {
    ensureBound();
    const int i = boundParameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) parameters_[static_cast<size_t>(i)].flag = true;
}

void Animator::resetTrigger(std::string_view name) {
    ensureBound();
    const int i = boundParameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) parameters_[static_cast<size_t>(i)].flag = false;
}

// --- States -------------------------------------------------------------------------

bool Animator::findState(int layer, std::string_view name, int& layerOut, int& stateOut) const {
    if (!controller) return false;
    const auto& layers = controller->layers;
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        if (layer >= 0 && l != layer) continue;
        const AnimatorLayer& data = layers[static_cast<size_t>(l)];
        const std::string_view stateName = stateOnly(name, data.name);
        for (size_t s = 0; s < data.states.size(); ++s) {
            if (data.states[s].name == stateName) {
                layerOut = l;
                stateOut = static_cast<int>(s);
                return true;
            }
        }
    }
    return false;
}

bool Animator::hasState(int layer, std::string_view state) const {
    int l = 0, s = 0;
    return findState(layer, state, l, s);
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    ensureBound();
    int l = 0, s = 0;
    if (!findState(layer, state, l, s)) {
        warnOnce("state", state);
        return;
    }
    LayerRun& run = layers_[static_cast<size_t>(l)];
    // With kKeepTime a state that is already current, with no fade under way, runs on, so calling
    // play every frame does not restart it. Otherwise the state starts at 0.
    if (normalizedTime == kKeepTime) {
        if (run.current.state == s && run.next.state < 0) return;
        normalizedTime = 0;
    }
    run.current = {s, normalizedTime, normalizedTime};
    run.next = {};
}

void Animator::crossFade(std::string_view state, float normalizedDuration, int layer, float normalizedOffset) {
    ensureBound();
    int l = 0, s = 0;
    if (!findState(layer, state, l, s)) {
        warnOnce("state", state);
        return;
    }
    // The duration is a fraction of the current state's playing time: 0.25 of a 2 second state at
    // speed 2 is 0.25 seconds. The 1e-3 floor avoids dividing by a speed of 0, and with no current
    // state the 0 makes startFade switch at once.
    const AnimatorState* from = stateOf(l, layers_[static_cast<size_t>(l)].current);
    const float seconds = from ? normalizedDuration * stateLength(*from) / std::max(std::abs(from->speed), 1e-3f)
                               : 0.0f;
    startFade(l, s, seconds, normalizedOffset);
}

void Animator::crossFadeInFixedTime(std::string_view state, float seconds, int layer, float offsetSeconds) {
    ensureBound();
    int l = 0, s = 0;
    if (!findState(layer, state, l, s)) {
        warnOnce("state", state);
        return;
    }
    // startFade wants the offset as a fraction of the target state: 0.5 seconds into a 2 second
    // state is 0.25. A state of no length starts at 0.
    const float length = stateLength(controller->layers[static_cast<size_t>(l)].states[static_cast<size_t>(s)]);
    startFade(l, s, seconds, length > 0 ? offsetSeconds / length : 0.0f);
}

void Animator::startFade(int layer, int state, float seconds, float offset) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    // A fade started while another runs continues from the state that was fading in.
    if (run.next.state >= 0) run.current = run.next;
    // With no time to fade or no state to fade from, switch at once. Past here seconds is above 0,
    // so the stored fadeSeconds is too.
    if (seconds <= 0 || run.current.state < 0) {
        run.current = {state, offset, offset};
        run.next = {};
        return;
    }
    run.next = {state, offset, offset};
    run.fadeSeconds = seconds;
    run.fadeElapsed = 0;
}

// Null for a negative state and for indices the controller does not have, so callers can pass an
// unused Playing without checking it first.
const AnimatorState* Animator::stateOf(int layer, const Playing& p) const {
    if (!controller || p.state < 0 || layer < 0 || layer >= static_cast<int>(controller->layers.size()))
        return nullptr;
    const auto& states = controller->layers[static_cast<size_t>(layer)].states;
    return p.state < static_cast<int>(states.size()) ? &states[static_cast<size_t>(p.state)] : nullptr;
}

AnimatorStateInfo Animator::info(int layer, const Playing& p) const {
    AnimatorStateInfo out;
    const AnimatorState* s = bound_ == controller.get() ? stateOf(layer, p) : nullptr;
    if (!s) return out;
    out.name = s->name;
    out.tag = s->tag;
    out.normalizedTime = p.time;
    out.length = stateLength(*s);
    out.speed = s->speed;
    // One clip that does not loop makes the whole state report false; a state without clips
    // reports true.
    out.loop = true;
    forEachClip(*s, [&](const AnimationClip& clip) { out.loop = out.loop && clip.loop; });
    return out;
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    if (!boundLayer(layer)) return {};
    return info(layer, layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
    if (!boundLayer(layer)) return {};
    return info(layer, layers_[static_cast<size_t>(layer)].next);
}

bool Animator::isInTransition(int layer) const {
    return boundLayer(layer) && layers_[static_cast<size_t>(layer)].next.state >= 0;
}

int Animator::layerIndex(std::string_view name) const {
    if (!controller) return -1;
    for (size_t i = 0; i < controller->layers.size(); ++i)
        if (controller->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// Falls back to the weight authored in the controller when boundLayer refuses the index, and to 0
// for a layer that does not exist.
float Animator::layerWeight(int layer) const {
    if (boundLayer(layer)) return layers_[static_cast<size_t>(layer)].weight;
    return layer >= 0 && layer < layerCount() ? controller->layers[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::setLayerWeight(int layer, float weight) {
    ensureBound();
    // Changes this animator's run only; the controller keeps its authored weight, which the next
    // rebind restores.
    if (boundLayer(layer)) layers_[static_cast<size_t>(layer)].weight = mathf::clamp01(weight);
}

// Looked up through the world on each call, since a stored handle can outlive its object; null
// outside a world.
Transform* Animator::resolve(Handle h) const {
    GameObject* o = gameObject().world() ? gameObject().world()->resolve(h) : nullptr;
    return o ? &o->transform() : nullptr;
}

Transform* Animator::bone(HumanBone part) const { return resolve(bones_[static_cast<size_t>(part)]); }

Transform* Animator::boneTransform(HumanBone part) const {
    // bones_ was filled from boundAvatar_, so it is used only while that is still the avatar.
    if (boundAvatar_ == avatar.get()) return bone(part);
    if (!avatar) return nullptr;
    // An avatar set since the last frame: look the bone up directly.
    for (const AvatarBone& b : avatar->bones)
        if (b.human == humanBoneName(part)) return b.path.empty() ? &transform() : transform().find(b.path);
    return nullptr;
}

}  // namespace eng
