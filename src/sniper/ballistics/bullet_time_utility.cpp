/*
 * Draws random signs, signed magnitudes and vectors from one shared stream, so the number and
 * order of draws here affect what later callers get.
 */
#include "sniper/ballistics/bullet_time_utility.h"

#include "platform/core/random.h"

namespace game {

float BulletTimeUtility::GetRandomNegation() { return eng::gameRandom().value() <= 0.5f ? -1.0f : 1.0f; }

double BulletTimeUtility::GetRandomSignedRange(double min, double max) {
    // The magnitude is drawn before the sign; swapping them would change a seed's results.
    const double magnitude = eng::gameRandom().range(static_cast<float>(min), static_cast<float>(max));
    return GetRandomNegation() * magnitude;
}

eng::Vec3 BulletTimeUtility::GetRandomVector(eng::Vec3 min, eng::Vec3 max) {
    eng::Random& random = eng::gameRandom();
    const float x = random.range(min.x, max.x);
    const float y = random.range(min.y, max.y);
    const float z = random.range(min.z, max.z);
    return {x, y, z};
}

}  // namespace game
