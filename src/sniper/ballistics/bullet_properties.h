#pragma once
// One bullet type: shared by every shot of that type, with the zero table that the scope's zeroing
// and the shots' launch angles come from. The flight reads only the metric fields.
#include "sniper/ballistics/ballistics_utility.h"
#include "sniper/ballistics/measurement_units.h"
#include "sniper/ballistics/vec3d.h"

#include <span>
#include <vector>

namespace game {

// One computed trajectory point of the zero table.
struct BulletTrajectoryInfo {
    Vec3d m_position;  // x and y of the simulated point; z = the requested distance
    double m_time = 0;  // flight time, s
    double m_givenZeroDistance = 0;  // zero distance it was flown with; 0 = none
    double m_calculatedZeroAngle = 0;  // degrees, negative; only when m_givenZeroDistance is 0
};

struct BulletProperties {
    // Labels for the authoring side; the flight never branches on them.
    enum class BulletPresets {
        PistolSMG9x19mm = 0, PistolSMG38ACP = 1, PistolSMG40SW = 2, PistolSMG45ACP = 3, Revolver38Special = 4,
        Revolver357Magnum = 5, LongRifle22 = 6, Rifle223Rem = 7, Rifle762x39Soviet = 8, Rifle556NATO = 9,
        SR338Magnum = 10, SR762x51NATO = 11, SR7mmRemMagnum = 12, SR50BMG = 13, Custom = 14
    };

    static constexpr double DEFAULT_STEPTIME = 0.01;

    // Authoring side, kept with the asset.
    BulletPresets m_bulletPreset = BulletPresets::PistolSMG9x19mm;
    BulletPresets m_previousBulletPreset = BulletPresets::PistolSMG9x19mm;
    MeasurementUnits m_measurementUnit = MeasurementUnits::Metric;
    MeasurementUnits m_previousMeasurementUnit = MeasurementUnits::Metric;
    float m_muzzleVelocity = 500;
    float m_mass = 12;
    float m_diameter = 9;
    float m_length = 30;
    float m_barrelTwist = 254;
    bool m_ballisticSimulationFoldout = false;
    float m_horizontalRange = 500;
    float m_verticalRange = 100;
    float m_shootingAngle = 0;
    float m_timeShown = 0;

    // What the flight reads.
    float m_lifeTime = 3.0f;  // s
    DragGModel m_dragModel = DragGModel::G1;
    float m_muzzleVelocityInMetric = 500;  // m/s
    float m_massInMetric = 16;  // g
    float m_diameterInMetric = 9;  // mm
    float m_lengthInMetric = 29.69f;  // mm
    float m_barrelTwistInMetric = 254;  // mm of barrel per turn
    float m_ballisticCoef = 0.295f;
    bool m_affectedByWind = true;
    bool m_affectedByAirResistance = true;
    bool m_affectedBySpinDrift = true;

    // Run-time: the zero table only grows.
    bool m_zeroCalculated = false;
    std::vector<BulletTrajectoryInfo> m_calculatedTrajectoryInfo;

    double LifeTime() const { return m_lifeTime; }
    DragGModel DragModel() const { return m_dragModel; }
    double MuzzleVelocity() const { return m_muzzleVelocityInMetric; }
    double Mass() const { return m_massInMetric; }
    double Diameter() const { return m_diameterInMetric; }
    double Length() const { return m_lengthInMetric; }
    double BarrelTwist() const { return m_barrelTwistInMetric; }
    double BallisticCoefficient() const { return m_ballisticCoef; }
    bool UseWind() const { return m_affectedByWind; }
    bool UseAirResistance() const { return m_affectedByAirResistance; }
    bool UseSpinDrift() const { return m_affectedBySpinDrift; }
    double StepTime() const { return DEFAULT_STEPTIME; }
    bool IsZeroCalculated() const { return m_zeroCalculated; }

    // The point where the bullet passes `distance` metres downrange when fired level from the origin,
    // launched up by the zero angle of `zeroDistance` (0: not at all), with gravity and drag but no
    // wind or spin drift. With `zeroDistance` 0 the record carries the zero angle for `distance`.
    // Unless `dynamicCalculation`, a cached record is returned when there is one and a new one is
    // cached. A bullet that cannot reach the distance within its lifetime is stopped there (warning).
    BulletTrajectoryInfo CalculateTrajectoryForDistance(double distance, double zeroDistance,
                                                        bool dynamicCalculation, double gravity);
    // Zero angle (degrees) cached for `distance` by a zero-distance-0 record; 0 when there is none.
    double GetZeroAngleAtDistance(double distance) const;
};

// Fills the zero table for every zero distance the scope offers, then marks it computed.
void ActivateBullet(BulletProperties& properties, std::span<const float> zeroDistances, double gravity);

}  // namespace game
