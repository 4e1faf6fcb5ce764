/*
 * Computes what one time step does to a bullet, keeping no state here: GetSpinDrift and
 * UpdateKEAndVelocity update values the caller holds. Inputs are mostly metric, while the drag and
 * stability formulas convert to imperial units inside. The caller adds the gravity result but
 * subtracts the drag result, because drag is returned pointing along the velocity.
 */
#include "sniper/ballistics/ballistics_utility.h"

#include "sniper/ballistics/drag_fits.h"

#include <cmath>

namespace game {
namespace {

constexpr double kFeetPerMetre = 3.28084;
constexpr double kInchPerMm = 0.0393701;
constexpr double kPoundPerGram = 0.00220462;
// The single-precision third the stability formula was tuned with.
constexpr double kStabilityVelocityExponent = 0.3333333432674408;

}  // namespace

Vec3d BallisticsUtility::GetGravity(double gravityAcceleration, double delta) {
    return {0, gravityAcceleration * delta, 0};
}

Vec3d BallisticsUtility::GetDragVector(Vec3d currentVelocity, DragGModel gModel, double ballisticCoef,
                                       double delta) {
    const double speed = length(currentVelocity);
    // Guards the division by speed below.
    if (speed <= 0.00001) return {};
    // The drag fit works in feet: the speed goes in as ft/s and the result comes back from ft/s^2
    // to m/s^2.
    const double retardation = GetRetardation(speed * kFeetPerMetre, ballisticCoef, gModel) / kFeetPerMetre;
    return currentVelocity / speed * (retardation * delta);
}

double BallisticsUtility::GetRetardation(double velocityFPS, double ballisticCoef, DragGModel gModel) {
    const auto model = static_cast<int>(gModel);
    // The range is checked on the signed int, before the cast to an unsigned table index.
    if (model < 0 || model >= static_cast<int>(kDragModelCount)) return 0;
    if (velocityFPS <= 0 || velocityFPS >= 100000 || ballisticCoef == 1.0) return 0;
    const DragBand* band = dragFitTable().bandFor(static_cast<std::size_t>(model), velocityFPS);
    if (band == nullptr) return 0;
    return band->a * std::pow(velocityFPS, band->m) / ballisticCoef;
}

Vec3d BallisticsUtility::GetWindVector(Vec3d windSpeedInMetrics, double delta) {
    // 0.277778 turns km/h into m/s. A 10 km/h wind over 0.01 s gives 10 * 0.1 * 0.277778 * 0.01 =
    // 0.00278.
    return windSpeedInMetrics * (0.1 * 0.277778 * delta);
}

Vec3d BallisticsUtility::GetSpinDrift(Vec3d& previousDrift, double stabilityFactor, double delta, double t) {
    const double drift = (stabilityFactor + 1.2) * 1.02 * std::pow(t, 1.09);
    const Vec3d result{(drift - previousDrift.x) * delta, (0 - previousDrift.y) * delta,
                       (0 - previousDrift.z) * delta};
    // Stored only after the result is taken, since the result needs the previous total.
    previousDrift = {drift, 0, 0};
    return result;
}

double BallisticsUtility::GetStability(double bulletLengthInMetrics, double bulletDiameterInMetrics,
                                       double barrelTwistInMetrics, double bulletMassInMetrics,
                                       double muzzleVelocityInMetrics, double airPressureInMetrics,
                                       double temperatureInMetrics) {
    // Sizes, twist and pressure end up as divisors, and a negative velocity would make the
    // fractional power NaN.
    if (bulletLengthInMetrics <= 0 || bulletDiameterInMetrics <= 0 || barrelTwistInMetrics <= 0 ||
        airPressureInMetrics <= 0 || muzzleVelocityInMetrics < 0) {
        return 0;
    }
    const double m = bulletMassInMetrics * kPoundPerGram;
    const double d = bulletDiameterInMetrics * kInchPerMm;
    // Twist and length are counted in bullet diameters: a 254 mm twist on a 7.82 mm bullet is 10
    // in / 0.3079 in, about 32.5.
    const double t = barrelTwistInMetrics * kInchPerMm / d;
    const double l = bulletLengthInMetrics * kInchPerMm / d;
    const double fahrenheit = temperatureInMetrics * 9.0 / 5.0 + 32.0;
    const double shape = 30.0 * m / (t * t * d * d * d * l * (1 + l * l));
    const double velocity =
        std::pow((muzzleVelocityInMetrics * kFeetPerMetre / 0.3048) / 2800.0, kStabilityVelocityExponent);
    return shape * velocity * ((fahrenheit + 273.15) / 288.15) * (1013.25 / airPressureInMetrics);
}

double BallisticsUtility::GetKineticEnergy(Vec3d velocity, double massInMetric) {
    return 0.5 * sqrLength(velocity) * massInMetric * 0.001;
}

void BallisticsUtility::UpdateKEAndVelocity(Vec3d& velocity, double& kineticEnergy, double mass, double newKE) {
    // Solves the energy formula for speed: 500 J on a 10 g bullet gives sqrt(500 / 0.005), about
    // 316 m/s. No energy or no mass gives a target of 0, which stops the bullet.
    const double targetSpeed = newKE > 0 && mass > 0 ? std::sqrt(newKE / (mass * 0.5 * 0.001)) : 0.0;
    if (sqrLength(velocity) > targetSpeed * targetSpeed) velocity = normalizeOrZero(velocity) * targetSpeed;
    // Taken from the resulting velocity and not from newKE, because a bullet already slower than
    // the target keeps its speed.
    kineticEnergy = GetKineticEnergy(velocity, mass);
}

}  // namespace game
