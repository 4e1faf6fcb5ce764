/*
 * Compares a uniform draw with 1 - chance, so a chance of 0.25 succeeds for draws above 0.75, and
 * puts the draw last so that earlier conditions can skip it.
 */
#include "sniper/ballistics/shot_chances.h"

#include "platform/core/random.h"

namespace game {

bool rollBulletTimeCheck(bool hasBulletTimeBullet, bool bulletTimeEnabled, bool hasStartSubscriber, float chance) {
    return hasBulletTimeBullet && bulletTimeEnabled && hasStartSubscriber && eng::gameRandom().value() > 1.0f - chance;
}

bool rollTracer(bool bulletTimeCheck, bool tracersEnabled, float chance) {
    if (bulletTimeCheck || !tracersEnabled) return false;
    if (chance == 1.0f) return true;
    if (chance == 0.0f) return false;
    return eng::gameRandom().value() > 1.0f - chance;
}

}  // namespace game
