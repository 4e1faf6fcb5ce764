// The minimap in the gameplay scene: its camera follows the player and draws the city in a few dozen
// calls (static batches and its layer mask), into its own texture.
#include <gtest/gtest.h>

#include "../platform/temp_folder.h"
#include "flow/mode_selection_manager.h"
#include "game_types.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/prefs.h"
#include "platform/minimap/minimap.h"
#include "platform/minimap/minimap_marker.h"
#include "platform/physics/physics_world.h"
#include "platform/render/recording_device.h"
#include "platform/render/render_system.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace {

// Runs the shipped gameplay scene against a recording device, so the draw calls can be counted
// without a window or a graphics card.
TEST(MinimapCity, TheMapFollowsThePlayerAndDrawsTheCityInAFewDozenCalls) {
    test::TempFolder store;
    // An empty temporary store keeps progress saved by earlier runs from affecting the scene.
    eng::prefs().open(store.path().string());
    game::ModeSelectionManager::modeno = 0;
    eng::registerEngineTypes();
    game::registerGameTypes();
    const std::string savedRoot = eng::assetRoot();
    eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
    ASSERT_TRUE(eng::loadProjectSettings());
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::RecordingDevice device(640, 360);
    eng::RenderSystem render(world, device);
    world.addSystem(render);
    eng::SceneLoader loader{world};
    ASSERT_TRUE(loader.load("scenes/gameplay.json"));
    // A few ticks let the components start and the map camera take its place over the player
    // before anything is measured.
    for (int i = 0; i < 3; ++i) world.tick(0.02);

    const auto* map = world.findObjectOfType<eng::Minimap>();
    ASSERT_NE(map, nullptr);
    const eng::GameObject* player = world.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->getComponent<eng::MinimapMarker>(), nullptr);
    const eng::Vec3 above = map->mapCamera->transform().position() - player->transform().position();
    EXPECT_NEAR(above.y, map->height(), 1e-3f);
    const eng::CameraPass* mapPass = nullptr;
    // A pass with a target draws into a texture instead of the screen, which is how the map's pass
    // is told from the main camera's. If several had one, the last would be kept, and the texture
    // check below confirms it is the map's.
    for (const eng::CameraPass& pass : device.lastFrame().passes)
        if (pass.target) mapPass = &pass;
    ASSERT_NE(mapPass, nullptr);
    EXPECT_EQ(mapPass->target, map->texture());
    EXPECT_GT(mapPass->draws.size(), 0u);
    EXPECT_LE(mapPass->draws.size(), 64u);  // about fifty at the default height

    // The render system is declared after the world and so is destroyed before it; it is taken out
    // here so the world does not keep a system that is gone. Clearing the world next removes its
    // objects while the physics world still exists.
    world.removeSystem(render);
    world.clear();
    eng::setAssetRoot(savedRoot);
}

}  // namespace
