#pragma once
// Bullet and environment files for the content tools and the firing range until the scene loader
// carries them as data assets: "field value" rows (see text_rows.h) naming the metric fields the
// flight reads, e.g. "m_muzzleVelocityInMetric 790", "m_dragModel G7", "m_windSpeedInMetric 10 0 0".
// Rows that are not understood are logged with their line number and skipped; the other fields keep
// the values of `base`.
#include "sniper/ballistics/bullet_properties.h"
#include "sniper/ballistics/environment_properties.h"

#include <string_view>

namespace game {

BulletProperties parseBulletProperties(std::string_view text, std::string_view sourceName,
                                       const BulletProperties& base = {});
EnvironmentProperties parseEnvironmentProperties(std::string_view text, std::string_view sourceName,
                                                 const EnvironmentProperties& base = {});

}  // namespace game
