// The gameplay scene holds both play modes; the mode chosen on the mode screen decides which mode's root
// comes alive, and nothing under the other root is ever created.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "flow/mode_selection_manager.h"
#include "missions/metro_level_controller.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_config.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "traffic/road_network.h"

namespace {

// Counts its creations, so a test can tell which root's content woke.
struct ModeProbe : eng::Component {
    static inline int awakened = 0;
    void awake() override { ++awakened; }
};

struct ModeCase {
    int modeno;
    bool openWorld, sniper;  // which root is active afterwards
    bool warns;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "modeno " << c.modeno; }

class PlayModeRoots : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override {
        eng::registerEngineTypes();
        eng::registerType<ModeProbe>("ModeProbe");
        ModeProbe::awakened = 0;
        std::filesystem::create_directories(assets.path() / "scenes");
        assets.write("scenes/modes.json", R"({"objects": [
            {"name": "Open World", "active": false, "children": [{"name": "Walker", "components": [{"type": "ModeProbe"}]}]},
            {"name": "Sniper Mode", "active": false, "children": [
                {"name": "Rig", "components": [{"type": "ModeProbe"}]},
                {"name": "Scope", "components": [{"type": "ModeProbe"}]}]},
            {"name": "Play Modes", "components": [{"type": "PlayModeRoots", "modeRoots": ["Open World", "Sniper Mode"]}]}]})");
        eng::setAssetRoot(assets.path().string());
    }
    void TearDown() override {
        eng::setAssetRoot(savedRoot);
        game::ModeSelectionManager::modeno = 0;
    }
    bool active(const char* root) const {
        for (const auto& o : world.objects())
            if (o->name() == root) return o->activeSelf();
        ADD_FAILURE() << "no " << root;
        return false;
    }

    std::string savedRoot = eng::assetRoot();
    test::TempFolder assets;
    eng::World world;
};

TEST_P(PlayModeRoots, OnlyTheChosenModesRootComesAlive) {
    const ModeCase& c = GetParam();
    game::ModeSelectionManager::modeno = c.modeno;
    eng::LogCapture log;
    eng::SceneLoader loader{world};
    ASSERT_TRUE(loader.load("scenes/modes.json"));
    EXPECT_EQ(active("Open World"), c.openWorld);
    EXPECT_EQ(active("Sniper Mode"), c.sniper);
    EXPECT_EQ(ModeProbe::awakened, c.sniper ? 2 : 1);
    EXPECT_EQ(log.lines().size(), c.warns ? 1u : 0u);
    EXPECT_EQ(game::ModeSelectionManager::modeno, c.modeno);  // read, never written back
}

INSTANTIATE_TEST_SUITE_P(Missions, PlayModeRoots,
                         ::testing::Values(ModeCase{0, true, false, false}, ModeCase{1, false, true, false},
                                           // A mode without a root plays the open world.
                                           ModeCase{2, true, false, true}, ModeCase{-1, true, false, true}));

// The generated city in the sniper mode: the open world's level controller, player and levels never start,
// while the shared city and its road network are there, the road nodes on their own layer.
TEST(GameplayScene, SniperModeStartsNothingOfTheOpenWorld) {
    const std::string savedRoot = eng::assetRoot();
    eng::registerEngineTypes();
    eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
    ASSERT_TRUE(eng::loadProjectSettings());
    eng::inputState().configure(eng::loadInputConfig());
    game::ModeSelectionManager::modeno = 1;
    {
        eng::World world;
        eng::PhysicsWorld physics{world};
        eng::SceneLoader loader{world};
        eng::LogCapture log;
        ASSERT_TRUE(loader.load("scenes/gameplay.json"));
        world.tick(0.02);
        EXPECT_EQ(world.findObjectOfType<game::Metro_LevelController>(), nullptr);
        EXPECT_EQ(world.findWithTag("Player"), nullptr);
        EXPECT_EQ(world.find("Levels"), nullptr);
        EXPECT_NE(world.find("Road Network"), nullptr);
        EXPECT_NE(world.find("GameHandler"), nullptr);
        std::vector<game::Node*> nodes;
        world.find("Road Network")->getComponentsInChildren(nodes, true);
        ASSERT_FALSE(nodes.empty());
        for (const game::Node* n : nodes) ASSERT_EQ(n->gameObject().layer(), eng::layerFromName("RoadNode"));
        for (const eng::LogLine& line : log.lines())
            if (line.level != eng::LogLevel::Info) ADD_FAILURE() << line.text;
    }
    game::ModeSelectionManager::modeno = 0;
    eng::setAssetRoot(savedRoot);
}

}  // namespace
