#pragma once
// The ray answer of a scene without colliders: nothing is ever struck. The ballistics system flies
// with it until the scene gives it the physics scene's rays.
#include "sniper/ballistics/ray_query.h"

namespace game {

class NoRayHits final : public RayQuery {
public:
    bool cast(const Vec3d&, const Vec3d&, double, RayHit&) const override { return false; }
    std::size_t castAll(const Vec3d&, const Vec3d&, double, std::span<RayHit>) const override { return 0; }
};

}  // namespace game
