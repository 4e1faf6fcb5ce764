#pragma once
// One simulated shot, step by step: 0.01 s steps of gravity, drag, wind and spin drift, one ray per
// step (two inside a penetrable surface), penetration and ricochet paid for in kinetic energy. The
// state is plain data and a step allocates nothing, so a scene can run many flights side by side,
// as many steps per frame as the frame's game time covers, or a whole flight at once.
#include "platform/math/quat.h"
#include "sniper/ballistics/ballistic_surface.h"
#include "sniper/ballistics/bullet_point.h"
#include "sniper/ballistics/bullet_properties.h"
#include "sniper/ballistics/environment_properties.h"
#include "sniper/ballistics/ray_query.h"
#include "sniper/ballistics/vec3d.h"

#include <vector>

namespace game {

// Where a shot leaves from: the muzzle position, its forward direction and its Euler x angle (degrees,
// 0..360), which gives the elevation.
struct Muzzle {
    Vec3d position;
    Vec3d forward{0, 0, 1};
    double eulerXDegrees = 0;
};

Muzzle muzzleFrom(eng::Vec3 position, eng::Quat rotation);

struct BulletFlight {
    const BulletProperties* bullet = nullptr;
    const EnvironmentProperties* environment = nullptr;  // read every step: the wind may change mid-flight
    bool bulletTimeCheck = false;  // computed at once, a point per step, looking for a bullet-time target
    double bulletTimeMinDistance = 90;  // a target must be hit farther than this from the muzzle

    Vec3d muzzle;
    // The firing frame: right is not normalised, up stays world up; a ricochet turns it.
    Vec3d right, up{0, 1, 0}, forward;
    Vec3d velocity;  // right, up, forward components
    Vec3d position;
    Vec3d previousDrift;
    Vec3d gravityStep;
    double stability = 0;
    double kineticEnergy = 0;
    double remaining = 0;
    double flightTime = 0;

    // Inside a penetrable surface.
    const BallisticSurfaceSettings* penetratedSurface = nullptr;
    eng::Handle penetratedObject;
    Vec3d entryPoint;

    bool targetFound = false;
    eng::Handle target;
    int stepsAfterTarget = 0;

    bool finished = false;
};

// What one step did, for the caller to draw and pace: the tracer moves from `origin` to `end` (the
// hit point when there was one) over `dt` of game time.
struct FlightStep {
    Vec3d origin;
    Vec3d end;
    double dt = 0;
    bool hasPoint = false;  // a hit (or, in a bullet-time check, every step)
    BulletPoint point;
};

// Sets up a shot from `muzzle`, launched up by the bullet's zero angle for `currentZeroDistance`
// (none when 0). Keeps pointers to the bullet and the environment: both must outlive the flight.
BulletFlight beginFlight(const BulletProperties& bullet, const EnvironmentProperties& environment,
                         const Muzzle& muzzle, double currentZeroDistance, bool bulletTimeCheck = false,
                         double bulletTimeMinDistance = 90);
// The flight keeps pointers: temporaries would dangle.
BulletFlight beginFlight(const BulletProperties&&, const EnvironmentProperties&, const Muzzle&, double, bool = false,
                         double = 90) = delete;
BulletFlight beginFlight(const BulletProperties&, const EnvironmentProperties&&, const Muzzle&, double, bool = false,
                         double = 90) = delete;

// Flies the next step. False, with `step` untouched, when the flight is already over.
bool stepFlight(BulletFlight& flight, const RayQuery& rays, FlightStep& step);

// The bullet-time check: the whole flight at once, one point per step appended to `path` (clear it
// and keep its capacity between shots to allocate nothing). Five more steps run after the step that
// found the target.
void preSimulate(BulletFlight& flight, const RayQuery& rays, std::vector<BulletPoint>& path);

}  // namespace game
