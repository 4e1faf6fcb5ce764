/*
 * Hits arrive through the EAnyHit subscription, which is held only between onEnable and onDisable.
 * onHit drops those without a rigid body and stores the rest in m_queue as a handle with its
 * impulse; lateUpdate resolves each handle afresh, so an object removed in between is passed over.
 */
#include "sniper/hit_listener_apply_force.h"

#include "platform/scene/world.h"
#include "sniper/rigid_body_access.h"
#include "sniper/sniper_and_ballistics_system.h"

#include <cmath>

namespace game {

void HitListenerApplyForce::awake() { m_queue.reserve(16); }

void HitListenerApplyForce::onEnable() {
    m_subscription =
        SniperAndBallisticsSystem::EAnyHit.subscribe(*this, [this](const BulletPoint& point) { onHit(point); });
}

void HitListenerApplyForce::onDisable() {
    SniperAndBallisticsSystem::EAnyHit.unsubscribe(m_subscription);
    m_subscription = 0;
}

// With a multiplier of 2 and 1296 J, the fourth root is 6, so the direction vector is scaled by
// 12.
eng::Vec3 HitListenerApplyForce::hitImpulse(const BulletPoint& point, float multiplier) {
    return point.m_direction * (multiplier * std::pow(point.m_kineticEnergy, 0.25f));
}

void HitListenerApplyForce::onHit(const BulletPoint& point) {
    const RigidBodyAccess* bodies = rigidBodies();
    const eng::GameObject* struck = gameObject().world()->resolve(point.m_hitTransform);
    if (bodies == nullptr || struck == nullptr || !bodies->hasBody(*struck)) return;
    m_queue.push_back({point.m_hitTransform, hitImpulse(point, m_addForceMultiplier)});
}

void HitListenerApplyForce::lateUpdate() {
    if (RigidBodyAccess* bodies = rigidBodies()) {
        for (const QueuedImpulse& queued : m_queue) {
            if (eng::GameObject* object = gameObject().world()->resolve(queued.object)) {
                bodies->addImpulse(*object, queued.impulse);
            }
        }
    }
    // Cleared even with no body access installed, so old impulses never pile up.
    m_queue.clear();
}

}  // namespace game
