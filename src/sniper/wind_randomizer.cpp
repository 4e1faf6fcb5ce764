/*
 * Varies the wind in the ballistics system's environment around a base value that start reads
 * once. Since update writes the same field, the base has to be captured before the first gust, and
 * other writes to that field last only until the next one.
 */
#include "sniper/wind_randomizer.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/time/time.h"
#include "sniper/sniper_and_ballistics_system.h"

#include <cmath>

namespace game {
namespace {
constexpr float kGustInterval = 0.4f;
}

void WindRandomizer::start() {
    SniperAndBallisticsSystem* system = SniperAndBallisticsSystem::instance();
    if (system == nullptr) {
        eng::log::error("WindRandomizer found no ballistics system in the scene, wind left as it is");
        // Disabled so that update does not run with m_environment unset.
        setEnabled(false);
        return;
    }
    m_environment = system->m_environmentProperties;
    m_startWind = m_environment->m_windSpeedInMetric;
}

void WindRandomizer::update() {
    m_timer += eng::Time::deltaTime();
    if (m_timer <= kGustInterval) return;
    m_timer = 0;
    const float swell = std::sin(static_cast<float>(eng::Time::time()) * m_randomizationSpeed);
    eng::Random& random = eng::gameRandom();
    const float x = random.range(-m_randomization.x, m_randomization.x);
    const float y = random.range(-m_randomization.y, m_randomization.y);
    const float z = random.range(-m_randomization.z, m_randomization.z);
    // Built on the start wind, not the current one, so gusts do not add up: start 10, random 2 and
    // swell 0.5 give 11.
    m_environment->m_windSpeedInMetric = m_startWind + eng::Vec3{x, y, z} * swell;
}

}  // namespace game
