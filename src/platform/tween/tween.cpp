/*
 * Turns calls such as moveTo() into Tween records held by the current TweenSystem, and edits them
 * later through their id. The start functions fill in property, target and duration; the handle's
 * setters then look the record up afresh and change it in place. Nothing moves here: a record
 * takes effect when the system runs its animation pass. Once a tween is over, or if none was
 * started, the lookup gives null and the call does nothing.
 */
#include "platform/tween/tween.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/tween/tween_system.h"

namespace eng {

namespace {

// Use the pointer at once and don't keep it: the system erases finished tweens at the end of a
// pass. Id 0 belongs to the empty handle.
Tween* findTween(TweenId id) {
    TweenSystem* system = TweenSystem::current();
    return system && id ? system->find(id) : nullptr;
}

TweenHandle startTween(GameObject* target, TweenProperty property, Vec4 from, Vec4 to, float duration) {
    TweenSystem* system = TweenSystem::current();
    if (!system) {
        log::error("Tween: no tween system is running; the tween is ignored");
        return {};
    }
    if (!std::isfinite(duration)) {
        log::warning("Tween: the duration is not a number; the tween is ignored");
        return {};
    }
    Tween tween;
    tween.property = property;
    tween.target = target;
    // Kept apart from the reference so that step() can tell a tween whose object is gone from one
    // that never had an owner.
    tween.hasTarget = target != nullptr;
    tween.from = from;
    tween.to = to;
    tween.duration = duration;
    return system->start(std::move(tween));
}

}  // namespace

bool TweenHandle::active() const { return findTween(id_) != nullptr; }

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (Tween* t = findTween(id_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    // A delay of 0 or less means no wait, as step() only counts down positive ones.
    if (Tween* t = findTween(id_); t && std::isfinite(seconds)) t->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::setLoop(TweenLoop loop, int count) {
    if (Tween* t = findTween(id_)) {
        t->loop = loop;
        t->loopCount = count;
    }
    return *this;
}

TweenHandle& TweenHandle::setSpeed(float unitsPerSecond) {
    // Has an effect only if set before the tween's first step past its delay, where it is turned
    // into a duration; 0 or less keeps the given duration.
    if (Tween* t = findTween(id_); t && std::isfinite(unitsPerSecond)) t->speed = unitsPerSecond;
    return *this;
}

TweenHandle& TweenHandle::setUnscaledTime(bool unscaled) {
    if (Tween* t = findTween(id_)) t->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::setOnComplete(std::function<void()> onComplete) {
    if (Tween* t = findTween(id_)) t->onComplete = std::move(onComplete);
    return *this;
}

void TweenHandle::cancel() {
    if (Tween* t = findTween(id_)) t->over = true;
}

TweenHandle moveTo(GameObject& object, Vec3 target, float duration, Space space) {
    const auto property = space == Space::World ? TweenProperty::Position : TweenProperty::LocalPosition;
    // The empty start value is a placeholder; step() reads the real one from the object.
    return startTween(&object, property, {}, Vec4(target, 0), duration);
}

TweenHandle rotateTo(GameObject& object, Quat target, float duration, Space space) {
    const auto property = space == Space::World ? TweenProperty::Rotation : TweenProperty::LocalRotation;
    return startTween(&object, property, {}, packRotation(normalize(target)), duration);
}

TweenHandle scaleTo(GameObject& object, Vec3 target, float duration, Space space) {
    const auto property = space == Space::World ? TweenProperty::WorldScale : TweenProperty::LocalScale;
    return startTween(&object, property, {}, Vec4(target, 0), duration);
}

TweenHandle tweenValue(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenHandle handle = startTween(owner, TweenProperty::Value, {from, 0, 0, 0}, {to, 0, 0, 0}, duration);
    // Setting the callback after the start misses no value, because values are sent only from the
    // animation pass.
    if (Tween* t = findTween(handle.id())) t->onValue = std::move(onUpdate);
    return handle;
}

TweenHandle tweenColor(GameObject* owner, Color from, Color to, float duration,
                       std::function<void(const Color&)> onUpdate) {
    TweenHandle handle =
        startTween(owner, TweenProperty::Colour, {from.r, from.g, from.b, from.a}, {to.r, to.g, to.b, to.a}, duration);
    if (Tween* t = findTween(handle.id())) t->onColour = std::move(onUpdate);
    return handle;
}

void cancelTweens(const GameObject& object) {
    if (TweenSystem* system = TweenSystem::current()) system->cancelAll(object);
}

bool isTweening(const GameObject& object) {
    const TweenSystem* system = TweenSystem::current();
    return system && system->hasTweens(object);
}

}  // namespace eng
