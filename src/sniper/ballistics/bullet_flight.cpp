/*
 * Flies a bullet through the scene in small time steps, testing each step with rays. beginFlight
 * must come first, as it sets the pointers and the firing frame that stepFlight relies on. Each
 * step updates the velocity, moves the position, then looks either for the exit from a penetrated
 * object (tryExit) or for a new hit along the path (resolveHit, which may call ricochet). The
 * penetratedSurface pointer links the two: resolveHit sets it on entry, tryExit clears it on exit,
 * and while it is set no other surface can be entered or deflect the bullet. preSimulate repeats
 * the step until the flight is over.
 */
#include "sniper/ballistics/bullet_flight.h"

#include "platform/core/log.h"
#include "sniper/ballistics/bullet_time_utility.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

constexpr double kDegToRad = 0.017453292;
// The exit ray collects at most this many hits; the penetrated surface is among the first ones.
constexpr std::size_t kExitHitCapacity = 16;
// Seconds; a remaining lifetime at or below this counts as used up.
constexpr double kTimeDust = 1e-9;

// Turns the 0..360 Euler x angle into a signed elevation, positive upwards. Aiming up with x = 350
// gives 360 - 350 = 10 degrees; aiming down with x = 10 gives -10. A level shot with x = 0 gives
// 360, which has the same sine and cosine as 0.
double elevationRadians(const Muzzle& muzzle) {
    const double e = muzzle.eulerXDegrees;
    const double degrees = muzzle.forward.y >= 0 ? 360.0 - e : -e;
    return degrees * kDegToRad;
}

// Energy left after crossing `thickness` metres: one loss per slice of min(thickness, 0.5) m.
double energyAfterPenetration(double energy, double thickness, double consumption) {
    // An exit at the entry point itself leaves no energy, so tryExit treats the bullet as stuck.
    if (thickness <= 0) return 0;
    const double slice = std::min(thickness, 0.5);
    // A started slice costs as much as a full one. With a consumption of 0.5, 1000 J over 0.3 m is
    // one loss (500 J), while 1.2 m takes slices at 0, 0.5 and 1.0, three losses (125 J).
    for (double covered = 0; covered < thickness; covered += slice) energy *= 1.0 - consumption;
    return energy;
}

// Leaving the penetrated surface: true when the exit was found (the forward ray is then skipped).
bool tryExit(BulletFlight& f, const RayQuery& rays, BulletPoint& point) {
    // stepFlight has already moved the position to the end of the step, so this points back to
    // where the bullet went in.
    const Vec3d back = f.entryPoint - f.position;
    std::array<RayHit, kExitHitCapacity> hits;
    // Looks backwards to meet the object's far side. The extra 20 percent carries the ray past the
    // entry point: 0.2 m of travel is searched over 0.24 m.
    const std::size_t count = rays.castAll(f.position, normalizeOrZero(back), 1.2 * length(back), hits);
    const RayHit* exit = nullptr;
    for (std::size_t i = 0; i < std::min(count, hits.size()); ++i) {
        if (hits[i].object == f.penetratedObject) {
            exit = &hits[i];
            break;
        }
    }
    // No exit found: the surface stays set, the caller casts its forward ray instead, and the next
    // step tries again if the flight goes on.
    if (exit == nullptr) return false;

    const BallisticSurfaceSettings& surface = *f.penetratedSurface;
    f.position = exit->point;
    const double oldSpeed = length(f.velocity);
    const eng::Vec2 deflection = surface.m_penetrationDeflectionAngles;
    f.velocity.x += BulletTimeUtility::GetRandomSignedRange(deflection.x, deflection.y);
    f.velocity.y += BulletTimeUtility::GetRandomSignedRange(deflection.x, deflection.y);
    f.velocity.z += BulletTimeUtility::GetRandomSignedRange(deflection.x, deflection.y);
    // The random change may turn or slow the bullet but must not speed it up, so its length is
    // capped at the old speed.
    if (length(f.velocity) > oldSpeed) f.velocity = normalizeOrZero(f.velocity) * oldSpeed;

    const double newEnergy = energyAfterPenetration(f.kineticEnergy, distance(f.entryPoint, exit->point),
                                                    surface.m_penetrationEnergyConsumptionPercent);
    BallisticsUtility::UpdateKEAndVelocity(f.velocity, f.kineticEnergy, f.bullet->Mass(), newEnergy);
    // Exactly 0 is what makes stepFlight end the flight. The function still returns true, so no
    // forward ray is cast, and the point is not marked as an exit.
    if (f.kineticEnergy < 0.5) {
        f.kineticEnergy = 0;  // stuck in the material
    } else {
        point.m_hitType = PointHitType::PenetrationOut;
        // The exit point covers the whole path through the material, which may have begun several
        // steps earlier, not just this step.
        point.m_origin = toFloat(f.entryPoint);
        point.m_endPoint = toFloat(exit->point);
        point.m_hitNormal = toFloat(exit->normal);
        point.m_hitTransform = exit->object;
    }
    // Cleared on both outcomes, so that a later hit can penetrate or ricochet again.
    f.penetratedSurface = nullptr;
    f.penetratedObject = {};
    return true;
}

// Turns the firing frame off the surface and bends it by the surface's random deflection.
void ricochet(BulletFlight& f, const RayHit& hit, Vec3d direction) {
    const BallisticSurfaceSettings& surface = *hit.surface;
    // Backs off 5 cm along the incoming path so that the next ray does not start on the surface
    // just struck.
    f.position = hit.point - direction * 0.05;
    BallisticsUtility::UpdateKEAndVelocity(f.velocity, f.kineticEnergy, f.bullet->Mass(),
                                           f.kineticEnergy * (1.0 - surface.m_ricochetEnergyConsumptionPercent));
    const Vec3d n = hit.normal;
    // Mirrors the direction about the normal: (0, -0.6, 0.8) on a floor with normal (0, 1, 0)
    // becomes (0, 0.6, 0.8).
    const Vec3d r = normalizeOrZero(direction - n * (2.0 * dot(direction, n)));
    // The velocity is held in frame components, so turning the frame is what turns the motion.
    // Right is taken from the reflected direction, before the random bend.
    f.forward = r;
    f.right = {r.z, 0, -r.x};

    // Two directions at right angles to the normal, along which the bend is applied. For a wall
    // with normal (0, 0, -1) they are (-1, 0, 0) and (0, 1, 0).
    const Vec3d p1 = normalizeOrZero({n.z, 0, -n.x});
    const Vec3d p2 = normalizeOrZero({0, -n.z, n.y});
    const eng::Vec2 bend = surface.m_ricochetDeflectionAngles;
    const double a1 = BulletTimeUtility::GetRandomSignedRange(bend.x, bend.y);
    const double a2 = BulletTimeUtility::GetRandomSignedRange(bend.x, bend.y);
    // The sign of the random angle picks the side and its size the amount: 9 degrees moves forward
    // a tenth of the way towards that side, and 90 or more the whole way.
    const Vec3d towards1 = a1 <= 0 ? -p1 : p1;
    const Vec3d towards2 = a2 <= 0 ? -p2 : p2;
    f.forward += std::min(std::abs(a1) / 90.0, 1.0) * (towards1 - f.forward);
    f.forward += std::min(std::abs(a2) / 90.0, 1.0) * (towards2 - f.forward);
}

// The forward ray's hit: decides the point type; true when the flight ends here.
bool resolveHit(BulletFlight& f, const RayHit& hit, Vec3d direction, BulletPoint& point) {
    // Runs before the surface is looked at, so a target counts whether the bullet enters it,
    // bounces off or stops. Only the first one found is kept.
    if (f.bulletTimeCheck && !f.targetFound && hit.activeBulletTimeTarget &&
        distance(hit.point, f.muzzle) > f.bulletTimeMinDistance) {
        f.targetFound = true;
        f.target = hit.object;
    }
    point.m_endPoint = toFloat(hit.point);
    point.m_hitNormal = toFloat(hit.normal);
    point.m_hitTransform = hit.object;

    const BallisticSurfaceSettings* surface = hit.surface;
    if (surface != nullptr && f.penetratedSurface == nullptr) {
        // Penetration is tried before ricochet. With minimums of 1000 J to enter and 500 J to
        // deflect, 1200 J enters, 700 J ricochets, and exactly 500 J does neither and ends the
        // flight.
        if (surface->m_penetrationEnabled && f.kineticEnergy > surface->m_minEnergyToPenetrateInMetrics) {
            point.m_hitType = PointHitType::PenetrationIn;
            f.penetratedSurface = surface;
            f.penetratedObject = hit.object;
            f.entryPoint = hit.point;
            // Starts the next step 10 cm past the entry, beyond the face just struck, so that the
            // ray does not hit it again.
            f.position = hit.point + direction * 0.1;
            return false;
        }
        if (surface->m_ricochetEnabled && f.kineticEnergy > surface->m_minEnergyToRicochetInMetrics) {
            point.m_hitType = PointHitType::Ricochet;
            ricochet(f, hit, direction);
            return false;
        }
        point.m_hitType = PointHitType::Normal;
        return true;
    }
    // A second surface met inside the first is neither entered nor charged for: the flight goes on
    // and the first surface stays the one to leave.
    if (surface != nullptr && hit.object != f.penetratedObject) {
        eng::log::warning(
            "Edge case detected: Two penetrating surfaces overlap, make sure your penetratable objects are not "
            "within each other.");
        return false;
    }
    point.m_hitType = PointHitType::Normal;
    return true;
}

}  // namespace

Muzzle muzzleFrom(eng::Vec3 position, eng::Quat rotation) {
    return {Vec3d(position), Vec3d(rotation * eng::Vec3::forward()), eng::eulerAngles(rotation).x};
}

BulletFlight beginFlight(const BulletProperties& bullet, const EnvironmentProperties& environment,
                         const Muzzle& muzzle, double currentZeroDistance, bool bulletTimeCheck,
                         double bulletTimeMinDistance) {
    BulletFlight f;
    f.bullet = &bullet;
    f.environment = &environment;
    f.bulletTimeCheck = bulletTimeCheck;
    f.bulletTimeMinDistance = bulletTimeMinDistance;
    f.remaining = bullet.LifeTime();

    const double elevation = elevationRadians(muzzle);
    // A zero distance of 0 means no zeroing, so the bullet is not asked for an angle.
    const double zeroAngle = currentZeroDistance != 0 ? bullet.GetZeroAngleAtDistance(currentZeroDistance) : 0.0;
    f.stability = BallisticsUtility::GetStability(bullet.Length(), bullet.Diameter(), bullet.BarrelTwist(),
                                                  bullet.Mass(), bullet.MuzzleVelocity(),
                                                  environment.m_airPressureInMetric, environment.m_temperatureInMetric);
    const Vec3d f3 = muzzle.forward;
    // Forward is flattened to the horizontal because the elevation goes into the velocity's up
    // component instead; keeping it in both would count it twice.
    f.forward = normalizeOrZero({f3.x, 0, f3.z});
    f.right = {f3.z, 0, -f3.x};
    const double mv = bullet.MuzzleVelocity();
    // A negative zero angle lifts the shot: at 800 m/s and level aim, -0.1 degrees adds 800 *
    // sin(0.1 deg), about 1.4 m/s upwards.
    f.velocity = {0, mv * std::sin(-zeroAngle * kDegToRad) + mv * std::sin(elevation), mv * std::cos(elevation)};
    f.muzzle = muzzle.position;
    f.position = muzzle.position;
    // Worked out once for a full step; stepFlight recomputes it only when a step is shorter.
    f.gravityStep = BallisticsUtility::GetGravity(environment.m_gravityInMetric, bullet.StepTime());
    f.kineticEnergy = BallisticsUtility::GetKineticEnergy(f.velocity, bullet.Mass());
    return f;
}

bool stepFlight(BulletFlight& f, const RayQuery& rays, FlightStep& step) {
    if (f.finished || f.remaining <= kTimeDust) {
        f.finished = true;
        return false;
    }
    if (f.targetFound) {
        // The counter lets five steps through, from 0 to 4, and refuses the sixth.
        if (f.stepsAfterTarget > 4) {
            f.finished = true;
            return false;
        }
        ++f.stepsAfterTarget;
    }
    const BulletProperties& bullet = *f.bullet;
    const EnvironmentProperties& env = *f.environment;

    // The last step takes only what is left: with 0.004 s remaining, dt is 0.004.
    double dt = f.remaining > bullet.StepTime() ? bullet.StepTime() : f.remaining;
    f.flightTime += dt;
    if (dt != bullet.StepTime()) f.gravityStep = BallisticsUtility::GetGravity(env.m_gravityInMetric, dt);
    // Gravity goes in before drag, so drag acts on the velocity that already includes it. The
    // energy is then recomputed, as the hit tests below compare against it.
    f.velocity += f.gravityStep;
    if (bullet.UseAirResistance()) {
        f.velocity -= BallisticsUtility::GetDragVector(f.velocity, bullet.DragModel(), bullet.BallisticCoefficient(), dt);
    }
    f.kineticEnergy = BallisticsUtility::GetKineticEnergy(f.velocity, bullet.Mass());

    const Vec3d origin = f.position;
    f.position += f.right * (f.velocity.x * dt) + f.up * (f.velocity.y * dt) + f.forward * (f.velocity.z * dt);
    if (bullet.UseWind()) {
        // Wind moves the position in world axes and never enters the velocity or the energy.
        // Multiplying by the flight time makes its push grow as the flight goes on.
        f.position += BallisticsUtility::GetWindVector(Vec3d(env.m_windSpeedInMetric), dt) * f.flightTime;
    }
    if (bullet.UseSpinDrift()) {
        const Vec3d drift = BallisticsUtility::GetSpinDrift(f.previousDrift, f.stability, dt, f.flightTime);
        f.position += f.right * (2.0 * drift.x);
    }
    const Vec3d stepEnd = f.position;
    // Includes wind and spin drift, so the ray follows the path really moved, not just the
    // velocity.
    const Vec3d displacement = stepEnd - origin;

    BulletPoint point;
    point.m_origin = toFloat(origin);
    point.m_endPoint = toFloat(stepEnd);
    point.m_direction = toFloat(displacement);
    Vec3d drawnEnd = stepEnd;
    bool ended = false;

    // tryExit changes the flight, so it must run only while the bullet is inside a surface and
    // still has energy.
    const bool exited = f.penetratedSurface != nullptr && f.kineticEnergy > 0 && tryExit(f, rays, point);
    if (exited) {
        drawnEnd = f.position;
    } else {
        const Vec3d direction = normalizeOrZero(displacement);
        RayHit hit;
        if (rays.cast(origin, direction, length(displacement), hit)) {
            ended = resolveHit(f, hit, direction, point);
            // Only the part of the step actually flown counts against the lifetime.
            const double full = length(displacement);
            // A hit 2 m into an 8 m step turns a dt of 0.01 into 0.0025. The flight time keeps the
            // full step added above.
            if (full > 0) dt *= length(hit.point - origin) / full;
            drawnEnd = hit.point;
        }
    }

    // Filled in after the hit is resolved, so the point carries the speed and energy left after an
    // exit or ricochet.
    point.m_velocity = toFloat(f.velocity);
    point.m_kineticEnergy = static_cast<float>(f.kineticEnergy);
    point.m_travelTime = static_cast<float>(f.flightTime);
    point.m_isPointAfterTargetHit = f.targetFound;

    step.origin = origin;
    step.end = drawnEnd;
    step.dt = dt;
    step.hasPoint = f.bulletTimeCheck || point.m_hitType != PointHitType::None;
    step.point = point;

    // The final step still returns true, so the caller can draw it; the next call returns false.
    if (ended || f.kineticEnergy <= 0) {
        f.finished = true;
    } else {
        // Subtracting 0.01 s steps from the lifetime leaves rounding dust, not another step.
        f.remaining -= dt;
        if (f.remaining <= kTimeDust) f.finished = true;
    }
    return true;
}

// Without the bullet-time check set in beginFlight, only the steps with a hit are appended.
void preSimulate(BulletFlight& flight, const RayQuery& rays, std::vector<BulletPoint>& path) {
    FlightStep step;
    while (stepFlight(flight, rays, step)) {
        if (step.hasPoint) path.push_back(step.point);
    }
}

}  // namespace game
