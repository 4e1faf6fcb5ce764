#pragma once
// Leaves a pooled hit effect where a bullet strikes, chosen by the struck object's hit-tag marker:
// metal (the effect then sticks to the object), wood, body, or the default effect.
#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "sniper/ballistics/bullet_point.h"
#include "sniper/object_pooler.h"

namespace game {

class HitListenerSpawnParticle : public eng::Component {
public:
    eng::Ref<ObjectPooler> m_metalHitPooler;
    eng::Ref<ObjectPooler> m_woodHitPooler;
    eng::Ref<ObjectPooler> m_bodyHitPooler;
    eng::Ref<ObjectPooler> m_defaultHitPooler;

    void onEnable() override;
    void onDisable() override;

private:
    void onHit(const BulletPoint& point);

    eng::EventToken m_subscription = 0;
};

}  // namespace game
