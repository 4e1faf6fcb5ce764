// Bullet rays through the physics scene: hits carry the struck object's surface and bullet-time target.
#include "../platform/physics_scene.h"
#include "sniper/ballistic_surface_component.h"
#include "sniper/bullet_time_target.h"
#include "sniper/physics_ray_query.h"

namespace game {
namespace {

class PhysicsRays : public PhysicsScene {};

TEST_F(PhysicsRays, HitsCarrySurfaceAndTargetFromTheStruckObjectOrItsParents) {
    auto& wall = box("Wall", {0, 1, 20}, {4, 2, 0.2f});
    auto* surface = wall.addComponent<BallisticSurface>();
    auto& enemy = world.createObject("Enemy");
    enemy.addComponent<BulletTimeTarget>();
    auto& head = box("Head", {0, 1, 40}, {0.3f, 0.3f, 0.3f});
    head.transform().setParent(&enemy.transform());
    frames(1);

    const PhysicsRayQuery rays(physics, ~0u);
    RayHit hit;
    ASSERT_TRUE(rays.cast({0, 1, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 19.9, 1e-3);
    EXPECT_EQ(hit.surface, surface);
    EXPECT_FALSE(hit.activeBulletTimeTarget);

    std::array<RayHit, 4> all;
    ASSERT_EQ(rays.castAll({0, 1, 0}, {0, 0, 1}, 100, all), 2u);
    const RayHit& far = all[0].distance > all[1].distance ? all[0] : all[1];
    EXPECT_EQ(far.object, head.handle());
    EXPECT_TRUE(far.activeBulletTimeTarget);
    EXPECT_EQ(far.surface, nullptr);  // a plain object stops the bullet

    EXPECT_FALSE(rays.cast({0, 1, 0}, {0, 0, 1}, 10, hit));  // out of reach
    const PhysicsRayQuery masked(physics, 1u << 5);          // nothing on that layer
    EXPECT_FALSE(masked.cast({0, 1, 0}, {0, 0, 1}, 100, hit));
}

}  // namespace
}  // namespace game
