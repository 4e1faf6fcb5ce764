// A physics world made on its own (as tests do) starts from the loaded project's physics settings, the same
// ones the application's world gets; a world can still set its own afterwards.
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/world.h"

namespace {

TEST(PhysicsProjectSettings, BareWorldTakesTheLoadedSettings) {
    ASSERT_TRUE(eng::loadProjectSettings());
    const eng::PhysicsSettings& settings = eng::projectSettings().physics;
    const int ragdoll = eng::layerFromName("Ragdoll");
    const int player = eng::layerFromName("Player");
    ASSERT_FALSE(settings.layersCollide(ragdoll, player));  // the project keeps a ragdoll off its own capsule

    eng::World world;
    eng::PhysicsWorld physics{world};
    for (int a = 0; a < eng::kLayerCount; ++a)
        for (int b = 0; b < eng::kLayerCount; ++b)
            EXPECT_EQ(physics.layersCollide(a, b), settings.layersCollide(a, b)) << a << " " << b;
    EXPECT_EQ(physics.gravity().y, settings.gravity.y);
    EXPECT_EQ(physics.queriesHitTriggers(), settings.queriesHitTriggers);

    physics.setLayerCollision(ragdoll, player, true);
    EXPECT_TRUE(physics.layersCollide(player, ragdoll));
}

}  // namespace
