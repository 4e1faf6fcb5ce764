/*
 * Stores the running tweens and moves each live one forward once per animation pass. start()
 * queues a record; onAnimationPass() picks scaled or unscaled time and calls step(), which waits
 * out the delay, captures the start value, counts passes and hands the eased progress to apply().
 * Ending a tween, by finishing, cancelling or losing its object, only sets its `over` flag.
 * Records are erased after the loop, so callbacks may start or cancel tweens while it runs.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace eng {

namespace {

// A function-local static is built on first use, so it exists even for a system constructed during
// static initialization.
std::vector<TweenSystem*>& liveSystems() {
    static std::vector<TweenSystem*> systems;
    return systems;
}

bool isValueTween(const Tween& t) { return t.property == TweenProperty::Value || t.property == TweenProperty::Colour; }

bool isRotation(const Tween& t) {
    return t.property == TweenProperty::Rotation || t.property == TweenProperty::LocalRotation;
}

Vec4 currentValue(const Tween& t, const Transform& tr) {
    switch (t.property) {
        case TweenProperty::Position: return Vec4(tr.position(), 0);
        case TweenProperty::LocalPosition: return Vec4(tr.localPosition(), 0);
        case TweenProperty::Rotation: return packRotation(tr.rotation());
        case TweenProperty::LocalRotation: return packRotation(tr.localRotation());
        case TweenProperty::LocalScale:
        case TweenProperty::WorldScale: return Vec4(tr.localScale(), 0);
        case TweenProperty::Value:
        case TweenProperty::Colour: break;
    }
    // Value and colour tweens have nothing to read from a transform and keep the start they were
    // given.
    return t.from;
}

// A world-scale target as the local scale that gives it under the object's parent.
Vec4 localScaleFor(Vec4 worldTarget, const Transform& tr) {
    const Vec3 parent = tr.parent() ? tr.parent()->lossyScale() : Vec3::one();
    // An axis where the parent's scale is 0 keeps the target undivided. Otherwise a world target
    // of 6 under a parent scale of 2 gives a local 3.
    auto divide = [](float v, float by) { return by != 0.0f ? v / by : v; };
    return {divide(worldTarget.x, parent.x), divide(worldTarget.y, parent.y), divide(worldTarget.z, parent.z), 0};
}

// The length that speed is divided into: going from (0, 0, 0) to (3, 4, 0) is 5 units, so a speed
// of 2 lasts 2.5 seconds. Colours measure across all four channels.
float distanceOf(const Tween& t) {
    if (isRotation(t)) return angle(unpackRotation(t.from), unpackRotation(t.to));
    const Vec4 d = t.to - t.from;
    return std::sqrt(dot(d, d));
}

// Back and elastic eases give values outside 0..1, so the unclamped blends are needed to show the
// overshoot. `object` may be null for value and colour tweens, which never touch it.
void apply(const Tween& t, GameObject* object, float eased) {
    const Vec4 v = lerpUnclamped(t.from, t.to, eased);
    switch (t.property) {
        case TweenProperty::Position: object->transform().setPosition({v.x, v.y, v.z}); break;
        case TweenProperty::LocalPosition: object->transform().setLocalPosition({v.x, v.y, v.z}); break;
        case TweenProperty::Rotation:
            object->transform().setRotation(slerpUnclamped(unpackRotation(t.from), unpackRotation(t.to), eased));
            break;
        case TweenProperty::LocalRotation:
            object->transform().setLocalRotation(slerpUnclamped(unpackRotation(t.from), unpackRotation(t.to), eased));
            break;
        case TweenProperty::LocalScale:
        case TweenProperty::WorldScale: object->transform().setLocalScale({v.x, v.y, v.z}); break;
        case TweenProperty::Value:
            if (t.onValue) t.onValue(v.x);
            break;
        case TweenProperty::Colour:
            if (t.onColour) t.onColour({v.x, v.y, v.z, v.w});
            break;
    }
}

// How many passes end the tween; 0 for one that loops until cancelled.
int passesToRun(const Tween& t) {
    if (t.loop == TweenLoop::None) return 1;
    if (t.loopCount <= 0) return 0;
    // A round trip is two passes, so a ping-pong count of 3 gives 6.
    return t.loop == TweenLoop::PingPong ? 2 * t.loopCount : t.loopCount;
}

// Starts at 1 because 0 marks an empty handle. Ids are not handed out again, so an old handle
// cannot reach a newer tween.
uint64_t newTweenId() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace

TweenSystem::TweenSystem() { liveSystems().push_back(this); }

TweenSystem::~TweenSystem() {
    // A system may go before the world it was added to (declared after it, say).
    if (World* world = World::current()) world->removeSystem(*this);
    std::erase(liveSystems(), this);
}

TweenSystem* TweenSystem::current() { return liveSystems().empty() ? nullptr : liveSystems().back(); }

TweenHandle TweenSystem::start(Tween tween) {
    tween.id = newTweenId();
    tweens_.push_back(std::move(tween));
    return TweenHandle(tweens_.back().id);
}

Tween* TweenSystem::find(TweenId id) {
    // New tweens are configured right after they start, so search from the back.
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
        if (it->id == id) return it->over ? nullptr : &*it;
    return nullptr;
}

// Only marks the tweens, since a callback may call this while the pass is still walking the deque.
void TweenSystem::cancelAll(const GameObject& object) {
    for (Tween& t : tweens_)
        if (t.hasTarget && t.target.handle() == object.handle()) t.over = true;
}

bool TweenSystem::hasTweens(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
        return !t.over && t.hasTarget && t.target.handle() == object.handle();
    });
}

void TweenSystem::onObjectRemoved(GameObject& object) { cancelAll(object); }

void TweenSystem::onAnimationPass() {
    // Tweens started by a callback during this pass wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexing matters here: push_back on a deque invalidates iterators but leaves references
        // to its elements valid.
        Tween& t = tweens_[i];
        if (!t.over) step(t, t.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.over; });
}

void TweenSystem::step(Tween& t, float seconds) {
    GameObject* object = t.target.get();
    if (t.hasTarget && !object) {
        t.over = true;  // its object is gone
        return;
    }
    if (t.delay > 0) {
        t.delay -= seconds;
        if (t.delay > 0) return;
        // Time left over from the delay goes to the motion: with 0.2 s to wait and a 0.25 s frame,
        // the tween starts 0.05 s in.
        seconds = -t.delay;
        t.delay = 0;
    }
    if (!t.started) {
        t.started = true;
        if (!isValueTween(t)) {
            t.from = currentValue(t, object->transform());
            // The start value was read as a local scale, so the target is converted once to match.
            // A later change of the parent's scale is not followed.
            if (t.property == TweenProperty::WorldScale) t.to = localScaleFor(t.to, object->transform());
        }
        if (t.speed > 0) t.duration = distanceOf(t) / t.speed;
    }

    t.elapsed += seconds;
    const int passes = passesToRun(t);
    bool finished = t.duration <= 0;
    // One long frame may cover several passes. An endless Clamp loop of 0.5 s with 1.2 s elapsed
    // counts two passes and keeps 0.2 s, a progress of 0.4. The last pass breaks out before the
    // direction flips, so a ping-pong ends on its way back, at the start value.
    while (!finished && t.elapsed >= t.duration) {
        ++t.passesDone;
        if (passes > 0 && t.passesDone >= passes) {
            finished = true;
            break;
        }
        t.elapsed -= t.duration;
        if (t.loop == TweenLoop::PingPong) t.backwards = !t.backwards;
    }

    float progress = finished ? 1.0f : t.elapsed / t.duration;
    // Mirrored before easing, so the way back retraces the same curve in reverse.
    if (t.backwards) progress = 1.0f - progress;
    // Callbacks may start tweens (the deque keeps `t` valid) or cancel this one.
    apply(t, object, evaluateEase(t.ease, progress));
    if (!finished) return;
    // Set before the callback runs, so active() is already false inside it.
    t.over = true;
    if (t.onComplete) {
        const auto onComplete = std::move(t.onComplete);
        onComplete();
    }
}

}  // namespace eng
