/*
 * Flies a bullet in fixed 0.01 s steps to find its height and time at a distance, and keeps the
 * results as the zero table. Records flown with zero distance 0 hold the launch angle that flights
 * with a nonzero zero distance look up, so ActivateBullet has to fill the table before those
 * flights; without a matching record they start level.
 */
#include "sniper/ballistics/bullet_properties.h"

#include "platform/core/log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {
namespace {

constexpr double kDegToRad = 0.017453292;
constexpr double kRadToDeg = 57.29578;

// to_string writes six decimals, so 2.500000 becomes 2.5 and 100.000000 becomes 100; the decimal
// point stops the stripping before it reaches the zeros of 100.
std::string metres(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

BulletTrajectoryInfo BulletProperties::CalculateTrajectoryForDistance(double distance, double zeroDistance,
                                                                      bool dynamicCalculation, double gravity) {
    if (!dynamicCalculation) {
        for (const BulletTrajectoryInfo& record : m_calculatedTrajectoryInfo) {
            // Both distances are matched exactly, and gravity is not part of the key.
            if (record.m_position.z == distance && record.m_givenZeroDistance == zeroDistance) return record;
        }
    }
    const double zeroAngle = zeroDistance != 0 ? GetZeroAngleAtDistance(zeroDistance) : 0.0;
    const double step = DEFAULT_STEPTIME;
    const Vec3d gravityStep = BallisticsUtility::GetGravity(gravity, step);
    // A weak bullet's range levels off: it gets a lifetime's worth of steps and no more.
    const long maxSteps = std::lround(LifeTime() / step);

    // Zero angles are negative for a falling bullet, so the sign is flipped to launch upwards:
    // -0.1 degrees at 500 m/s gives about 0.87 m/s of climb. Forward speed stays the full muzzle
    // velocity.
    Vec3d velocity{0, MuzzleVelocity() * std::sin(-zeroAngle * kDegToRad), MuzzleVelocity()};
    Vec3d position;
    double time = 0;
    double forwardSpeedSum = 0;
    long steps = 0;
    while (steps < maxSteps) {
        velocity += gravityStep;
        if (UseAirResistance()) velocity -= BallisticsUtility::GetDragVector(velocity, DragModel(), BallisticCoefficient(), step);
        position += velocity * step;
        time += step;
        forwardSpeedSum += velocity.z;
        ++steps;
        if (position.z > distance) break;
    }
    if (position.z <= distance) {
        eng::log::warning("Bullet cannot reach " + metres(distance) + " m within its lifetime of " +
                          metres(LifeTime()) + " s; its trajectory there is taken at " + metres(position.z) + " m");
    }

    BulletTrajectoryInfo record;
    // The height is that of the first step beyond the distance, up to 5 m past it at 500 m/s.
    // Storing the requested distance as z is what lets later lookups match it.
    record.m_position = {position.x, position.y, distance};
    record.m_time = time;
    record.m_givenZeroDistance = zeroDistance;
    if (zeroDistance == 0) {
        // Time multiplied by mean forward speed is the ground covered. A drop of 0.2 m over 100 m
        // gives asin(-0.002), about -0.115 degrees. The guards cover a flight of no steps, and the
        // clamp keeps asin within its domain.
        const double flown = steps > 0 ? time * (forwardSpeedSum / static_cast<double>(steps)) : 0.0;
        const double sine = flown > 0 ? std::clamp(position.y / flown, -1.0, 1.0) : 0.0;
        record.m_calculatedZeroAngle = std::asin(sine) * kRadToDeg;
    }
    if (!dynamicCalculation) m_calculatedTrajectoryInfo.push_back(record);
    return record;
}

double BulletProperties::GetZeroAngleAtDistance(double distance) const {
    for (const BulletTrajectoryInfo& record : m_calculatedTrajectoryInfo) {
        if (record.m_position.z == distance && record.m_givenZeroDistance == 0) return record.m_calculatedZeroAngle;
    }
    return 0;
}

void ActivateBullet(BulletProperties& properties, std::span<const float> zeroDistances, double gravity) {
    for (const float zeroDistance : zeroDistances) {
        // Zero distance 0 makes this a level flight, the kind that yields an angle; a repeated
        // distance finds its cached record and adds nothing.
        properties.CalculateTrajectoryForDistance(zeroDistance, 0, false, gravity);
    }
    properties.m_zeroCalculated = true;
}

}  // namespace game
