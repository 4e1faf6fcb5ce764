#pragma once
// The tween engine system: owns the running tweens and advances them in the animation pass, after the
// per-frame callbacks and scheduled calls. Add one to the world; tween.h's functions use current().
#include <deque>
#include <functional>

#include "platform/scene/engine_system.h"
#include "platform/scene/ref.h"
#include "platform/tween/tween.h"

namespace eng {

enum class TweenProperty { Position, LocalPosition, Rotation, LocalRotation, LocalScale, WorldScale, Value, Colour };

struct Tween {
    TweenId id = 0;
    TweenProperty property = TweenProperty::Value;
    Ref<GameObject> target;  // the object moved, or the owner of a value tween
    bool hasTarget = false;
    Vec4 from{}, to{};       // positions and scales use xyz, rotations xyzw, values x, colours rgba
    bool started = false;    // `from` is read when the delay ends
    float duration = 0;
    float speed = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    TweenLoop loop = TweenLoop::None;
    int loopCount = 0;
    int passesDone = 0;
    bool backwards = false;  // on the way back of a ping-pong
    bool unscaled = false;
    bool over = false;
    std::function<void(float)> onValue;
    std::function<void(const Color&)> onColour;
    std::function<void()> onComplete;
};

// Rotations ride in the record's Vec4 values as x, y, z, w.
inline Vec4 packRotation(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat unpackRotation(Vec4 v) { return {v.x, v.y, v.z, v.w}; }

class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The most recently created system that is still alive.
    static TweenSystem* current();

    TweenHandle start(Tween tween);
    Tween* find(TweenId id);
    void cancelAll(const GameObject& object);
    bool hasTweens(const GameObject& object) const;

    void onAnimationPass() override;
    void onObjectRemoved(GameObject& object) override;

private:
    void step(Tween& tween, float seconds);

    // A deque keeps each tween in place while callbacks start new ones during a pass.
    std::deque<Tween> tweens_;
};

}  // namespace eng
