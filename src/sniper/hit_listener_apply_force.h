#pragma once
// Pushes struck bodies: each hit on an object with a rigid body queues an impulse along the bullet's
// step, scaled by the fourth root of its energy; the queue is applied once the frame's updates are
// done, so every hit of the frame lands together.
#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "sniper/ballistics/bullet_point.h"

#include <vector>

namespace game {

class HitListenerApplyForce : public eng::Component {
public:
    float m_addForceMultiplier = 2.0f;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // The impulse a hit gives: the step's displacement times the multiplier times KE^(1/4).
    static eng::Vec3 hitImpulse(const BulletPoint& point, float multiplier);

private:
    struct QueuedImpulse {
        eng::Handle object;
        eng::Vec3 impulse;
    };
    void onHit(const BulletPoint& point);

    eng::EventToken m_subscription = 0;
    std::vector<QueuedImpulse> m_queue;
};

}  // namespace game
