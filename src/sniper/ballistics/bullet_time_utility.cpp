#include "sniper/ballistics/bullet_time_utility.h"

#include "platform/core/random.h"

namespace game {

float BulletTimeUtility::GetRandomNegation() { return eng::gameRandom().value() <= 0.5f ? -1.0f : 1.0f; }

double BulletTimeUtility::GetRandomSignedRange(double min, double max) {
    const double magnitude = eng::gameRandom().range(static_cast<float>(min), static_cast<float>(max));
    return GetRandomNegation() * magnitude;
}

}  // namespace game
