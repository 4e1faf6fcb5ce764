#pragma once
// Tweens: move, turn or scale an object to a target over time, or run a number or colour from one
// value to another through a callback. Several tweens may run on one object at once; a tween whose
// object is removed is dropped. The tween system (tween_system.h) advances them once a frame, after
// the per-frame callbacks.
//
//   moveTo(door, openPosition, 0.8f).setEase(Ease::OutCubic).setDelay(0.2f).setOnComplete([] { ... });
#include <cstdint>
#include <functional>

#include "platform/math/color.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/scene/transform.h"
#include "platform/tween/easing.h"

namespace eng {

class GameObject;

enum class TweenLoop {
    None,      // one pass, then complete
    Clamp,     // each pass jumps back to the start value and runs again
    PingPong,  // there and back again; the count is of round trips
    Restart = Clamp,
};

using TweenId = uint64_t;

// Refers to a tween after it is started; every call does nothing once the tween is over.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}

    TweenId id() const { return id_; }
    bool active() const;

    TweenHandle& setEase(Ease ease);
    TweenHandle& setDelay(float seconds);
    // `count` passes (round trips for ping-pong); 0 or less loops until cancelled.
    TweenHandle& setLoop(TweenLoop loop, int count = 0);
    // Runs at this speed instead of for the given duration: units (metres, degrees, scale or value
    // units) per second over the distance from the start value, measured when the tween starts.
    TweenHandle& setSpeed(float unitsPerSecond);
    // Runs on real time, so it keeps going while the game's time scale is 0.
    TweenHandle& setUnscaledTime(bool unscaled = true);
    // Called once after the last pass (never for a cancelled tween or one that loops for ever).
    TweenHandle& setOnComplete(std::function<void()> onComplete);
    void cancel();

private:
    TweenId id_ = 0;
};

// Object tweens start from the object's value when their delay ends. Space::Self is local to the parent.
TweenHandle moveTo(GameObject& object, Vec3 target, float duration, Space space = Space::World);
TweenHandle rotateTo(GameObject& object, Quat target, float duration, Space space = Space::World);
TweenHandle scaleTo(GameObject& object, Vec3 target, float duration, Space space = Space::Self);
// Value tweens call `onUpdate` with the value each frame. With an owner they are cancelled with it and
// dropped when it is removed; without one they run until they end.
TweenHandle tweenValue(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate);
TweenHandle tweenColor(GameObject* owner, Color from, Color to, float duration,
                       std::function<void(const Color&)> onUpdate);

// Stops every tween on (or owned by) the object without completing it.
void cancelTweens(const GameObject& object);
bool isTweening(const GameObject& object);

}  // namespace eng
