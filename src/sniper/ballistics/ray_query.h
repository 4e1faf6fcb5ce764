#pragma once
// What the flight needs from the physics scene: rays against the bullet's layers. The scene system
// supplies an implementation over the physics engine (its layer mask included); tests and tools
// supply their own.
#include "platform/scene/handle.h"
#include "sniper/ballistics/ballistic_surface.h"
#include "sniper/ballistics/vec3d.h"

#include <cstddef>
#include <span>

namespace game {

struct RayHit {
    Vec3d point;
    Vec3d normal;
    double distance = 0;
    eng::Handle object;  // the object struck
    const BallisticSurfaceSettings* surface = nullptr;  // null: a plain object that stops the bullet
    bool activeBulletTimeTarget = false;  // the object carries an active bullet-time target
};

class RayQuery {
public:
    virtual ~RayQuery() = default;
    // The nearest hit along the unit `direction` within `length`.
    virtual bool cast(const Vec3d& origin, const Vec3d& direction, double length, RayHit& hit) const = 0;
    // Every hit along the ray, as many as fit in `hits`, in any order; returns how many were written.
    virtual std::size_t castAll(const Vec3d& origin, const Vec3d& direction, double length,
                                std::span<RayHit> hits) const = 0;
};

// Ray queries over a plain list of shapes, each answered by `hitShape(shape, origin, direction, length, hit)`:
// the nearest hit, or every hit as far as the buffer goes. Tools, tests and benchmarks build fake scenes on them.
template <class Shapes, class HitShape>
bool castNearest(const Shapes& shapes, HitShape hitShape, const Vec3d& origin, const Vec3d& direction,
                 double length, RayHit& hit) {
    bool found = false;
    for (const auto& shape : shapes) {
        RayHit candidate;
        if (hitShape(shape, origin, direction, length, candidate) && (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

template <class Shapes, class HitShape>
std::size_t castEvery(const Shapes& shapes, HitShape hitShape, const Vec3d& origin, const Vec3d& direction,
                      double length, std::span<RayHit> hits) {
    std::size_t count = 0;
    for (const auto& shape : shapes)
        if (count < hits.size() && hitShape(shape, origin, direction, length, hits[count])) ++count;
    return count;
}

}  // namespace game
