/*
 * Spins the visuals about their z axis by unscaled time multiplied by the virtual time scale,
 * which counts as 1 when there is no ballistics system.
 */
#include "sniper/bullet_rotator.h"

#include "platform/time/time.h"
#include "sniper/sniper_and_ballistics_system.h"

namespace game {

void BulletRotator::update() {
    eng::GameObject* visuals = m_visuals.get();
    if (visuals == nullptr) return;
    const SniperAndBallisticsSystem* system = SniperAndBallisticsSystem::instance();
    const float virtualScale = system != nullptr ? system->BulletTimeVirtualTimescale : 1.0f;
    visuals->transform().rotate(eng::Vec3{0, 0, -m_rotateSpeed * eng::Time::unscaledDeltaTime() * virtualScale});
}

}  // namespace game
