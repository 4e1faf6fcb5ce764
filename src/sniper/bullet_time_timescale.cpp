// The time-scale half of BulletTimeUtility: the replay slows the game clock and the physics step
// together, and the virtual scale lives on the scene's ballistics system.
#include "platform/time/time.h"
#include "sniper/ballistics/bullet_time_utility.h"
#include "sniper/sniper_and_ballistics_system.h"

namespace game {

SavedTimescale BulletTimeUtility::SetActualTimescale(float ts) {
    const SavedTimescale saved{eng::Time::timeScale(), eng::Time::fixedDeltaTime(), ts};
    eng::Time::setTimeScale(ts);
    eng::Time::setFixedDeltaTime(saved.fixedDeltaTime * ts);
    return saved;
}

void BulletTimeUtility::ResetActualTimescale(const SavedTimescale& saved) {
    eng::Time::setFixedDeltaTime(saved.fixedDeltaTime);
    if (eng::Time::timeScale() == saved.replayTimescale) eng::Time::setTimeScale(saved.timeScale);
}

void BulletTimeUtility::SetVirtualTimescale(float ts) {
    if (auto* system = SniperAndBallisticsSystem::instance()) system->BulletTimeVirtualTimescale = ts;
}

void BulletTimeUtility::ResetVirtualTimescale() { SetVirtualTimescale(1.0f); }

}  // namespace game
