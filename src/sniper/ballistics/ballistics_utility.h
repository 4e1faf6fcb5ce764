#pragma once
// The formulas of one bullet step: gravity, drag by a G model, wind, gyroscopic stability and spin
// drift, kinetic energy. All in double precision; the bullet's own velocity is kept in its firing
// frame (right, up, forward components), and these functions do not care which frame they get.
#include "sniper/ballistics/vec3d.h"

namespace game {

struct BallisticsUtility {
    enum class DragGModel { G1 = 0, G2 = 1, G5 = 2, G6 = 3, G7 = 4, G8 = 5 };

    // (0, g * delta, 0): the velocity change over delta seconds (g negative: down).
    static Vec3d GetGravity(double gravityAcceleration, double delta);
    // The velocity lost to drag over delta seconds, along the velocity (zero for |v| <= 0.00001).
    static Vec3d GetDragVector(Vec3d currentVelocity, DragGModel gModel, double ballisticCoef, double delta);
    // ft/s^2 from the drag-fit table. 0 for a model outside G1..G8, for v <= 0 or v >= 100,000 ft/s, and
    // for a ballistic coefficient of exactly 1.0 (authored as "no drag").
    static double GetRetardation(double velocityFPS, double ballisticCoef, DragGModel gModel);
    // w * 0.1 * 0.277778 * delta, w in km/h. The flight adds it times the flight time so far.
    static Vec3d GetWindVector(Vec3d windSpeedInMetrics, double delta);
    // The drift of this step (its x is used), and previousDrift := (D, 0, 0) with
    // D = (SG + 1.2) * 1.02 * t^1.09.
    static Vec3d GetSpinDrift(Vec3d& previousDrift, double stabilityFactor, double delta, double t);
    // The game's gyroscopic stability factor (mass in pounds, pressure in kPa against 1013.25, a
    // Celsius-to-Fahrenheit temperature put on a Kelvin scale): kept as the rifles were tuned with it.
    // 0 for non-positive sizes, twist or pressure, or a negative muzzle velocity.
    static double GetStability(double bulletLengthInMetrics, double bulletDiameterInMetrics,
                               double barrelTwistInMetrics, double bulletMassInMetrics,
                               double muzzleVelocityInMetrics, double airPressureInMetrics,
                               double temperatureInMetrics);
    // 0.5 * |v|^2 * mass(g) * 0.001 joules.
    static double GetKineticEnergy(Vec3d velocity, double massInMetric);
    // Lowers the speed to the one that carries newKE (never raises it), then recomputes the energy.
    static void UpdateKEAndVelocity(Vec3d& velocity, double& kineticEnergy, double mass, double newKE);
};

using DragGModel = BallisticsUtility::DragGModel;

}  // namespace game
