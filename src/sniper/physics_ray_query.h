#pragma once
// Bullet rays against the physics scene: the ballistics system's rays when a physics world is present.
#include <cstdint>

#include "sniper/ballistics/ray_query.h"

namespace eng {
class PhysicsWorld;
}

namespace game {

class PhysicsRayQuery final : public RayQuery {
public:
    PhysicsRayQuery(const eng::PhysicsWorld& physics, uint32_t layerMask) : physics_(physics), mask_(layerMask) {}

    bool cast(const Vec3d& origin, const Vec3d& direction, double length, RayHit& hit) const override;
    std::size_t castAll(const Vec3d& origin, const Vec3d& direction, double length,
                        std::span<RayHit> hits) const override;

private:
    const eng::PhysicsWorld& physics_;
    uint32_t mask_;
};

}  // namespace game
