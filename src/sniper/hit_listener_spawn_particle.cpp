/*
 * While enabled, the component answers each EAnyHit event by picking a pool, taking a hidden copy
 * from it, posing the copy at the hit and showing it. Nothing here hides the copy again; the pool
 * can reuse it only once something else has.
 */
#include "sniper/hit_listener_spawn_particle.h"

#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "sniper/hit_tags.h"
#include "sniper/sniper_and_ballistics_system.h"

namespace game {

void HitListenerSpawnParticle::onEnable() {
    m_subscription =
        SniperAndBallisticsSystem::EAnyHit.subscribe(*this, [this](const BulletPoint& point) { onHit(point); });
}

void HitListenerSpawnParticle::onDisable() {
    SniperAndBallisticsSystem::EAnyHit.unsubscribe(m_subscription);
    m_subscription = 0;
}

void HitListenerSpawnParticle::onHit(const BulletPoint& point) {
    eng::GameObject* struck = gameObject().world()->resolve(point.m_hitTransform);
    // Untagged or already removed objects keep this default. The tests below run in order, so an
    // object tagged both metal and wood counts as metal.
    const eng::Ref<ObjectPooler>* pool = &m_defaultHitPooler;
    bool stickToStruck = false;
    if (struck != nullptr && struck->getComponent<HitTagMetal>() != nullptr) {
        pool = &m_metalHitPooler;
        stickToStruck = true;
    } else if (struck != nullptr && struck->getComponent<HitTagWood>() != nullptr) {
        pool = &m_woodHitPooler;
    } else if (struck != nullptr && struck->getComponent<HitTagBody>() != nullptr) {
        pool = &m_bodyHitPooler;
    }
    ObjectPooler* pooler = pool->get();
    if (pooler == nullptr) {
        eng::log::warning("Hit effect listener \"" + gameObject().name() +
                          "\" has no pool for this hit, effect skipped");
        return;
    }
    eng::GameObject* effect = pooler->GetPooledObject();
    if (effect == nullptr) return;
    eng::Transform& t = effect->transform();
    // struck can't be null here, as only the metal branch sets the flag.
    if (stickToStruck) t.setParent(&struck->transform());
    // A zero-length normal gives no direction, so the copy then keeps its rotation.
    if (length(point.m_hitNormal) > 0.00001f) t.setForward(point.m_hitNormal);
    t.setPosition(point.m_endPoint);
    // Shown last, already in place; being active also marks the copy as taken.
    effect->setActive(true);
}

}  // namespace game
