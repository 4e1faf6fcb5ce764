// The generated city: the generator is deterministic and wrote the gameplay scene, the scene loads without a
// single warning, its road network links up, its ground and edge colliders are where the game needs them,
// and the twelve level roots are ready.
#include <gtest/gtest.h>

#include "missions/metro_level_controller.h"
#include "platform/input/input.h"
#include "platform/input/input_config.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "traffic/road_network.h"

namespace game {
namespace {

const std::string kGenerator = (std::filesystem::path(METRO_GAME_BINARY).parent_path() / "make_city").string();

std::string generate(const test::TempFolder& folder, const std::string& seed) {
    const std::string out = folder.file("city-" + seed + ".json");
    const std::string command = "'" + kGenerator + "' --seed " + seed + " --out '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return eng::readFileText(out).value_or("");
}

TEST(CityGenerator, SameSeedSameBytesAndTheGameplaySceneIsSeedSeven) {
    ASSERT_TRUE(std::filesystem::exists(kGenerator)) << kGenerator;
    test::TempFolder folder;
    const std::string first = generate(folder, "7");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, generate(folder, "7"));
    EXPECT_NE(first, generate(folder, "8"));
    const auto committed = eng::readFileText(METRO_SOURCE_DIR "/assets/scenes/gameplay.json");
    ASSERT_TRUE(committed.has_value());
    EXPECT_TRUE(*committed == first) << "assets/scenes/gameplay.json is not the output of make_city --seed 7";
}

class CityScene : public testing::Test {
protected:
    void SetUp() override {
        eng::registerEngineTypes();
        eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
        ASSERT_TRUE(eng::loadProjectSettings());
        eng::inputState().configure(eng::loadInputConfig());  // the player reads the game's buttons
        eng::LogCapture capture;
        ASSERT_TRUE(loader.load("scenes/gameplay.json"));
        world.tick(0.02);  // creation and starts: the junctions link their ways and set their lights
        // Progress traces ("level value0") are information; nothing may warn or fail.
        for (const eng::LogLine& line : capture.lines())
            if (line.level != eng::LogLevel::Info) ADD_FAILURE() << line.text;
    }
    void TearDown() override { eng::setAssetRoot(savedRoot); }

    template <class T>
    std::vector<T*> all(const char* root) {
        std::vector<T*> out;
        if (eng::GameObject* r = world.find(root)) r->getComponentsInChildren(out, true);
        return out;
    }

    std::string savedRoot = eng::assetRoot();
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::SceneLoader loader{world};
};

bool junctionWay(const WaysControl& junction, const eng::GameObject& node) {
    for (int k = 1; k <= junction.ways; ++k)
        if (junction.way(k).get() == &node) return true;
    return false;
}

TEST_F(CityScene, EveryNodeIsLinkedAndEveryJunctionIsUsable) {
    const auto nodes = all<Node>("Road Network");
    ASSERT_FALSE(nodes.empty());
    for (const Node* node : nodes) {
        const eng::GameObject* previous = node->previousNode.get();
        const eng::GameObject* next = node->nextNode.get();
        ASSERT_TRUE(previous && next) << node->parentPath << " node " << node->gameObject().name();
        EXPECT_EQ(node->nodeState, next->getComponent<WaysControl>() ? "NextPoint" : "PreviousPoint");
        EXPECT_EQ(node->mode, "TwoWay") << node->parentPath;
        // A path end that touches a junction is one of that junction's ways.
        for (const eng::GameObject* end : {previous, next}) {
            if (const WaysControl* j = end->getComponent<WaysControl>()) {
                EXPECT_TRUE(junctionWay(*j, node->gameObject())) << node->parentPath << " at " << j->gameObject().name();
            }
        }
    }
    bool threeWay = false, fourWay = false;
    for (const WaysControl* junction : all<WaysControl>("Road Network")) {
        const std::string& name = junction->gameObject().name();
        ASSERT_TRUE(junction->usable()) << name;
        threeWay |= junction->ways == 3;
        fourWay |= junction->ways == 4;
        EXPECT_EQ(junction->TCActive, junction->ways == 4) << name;
        for (int k = 1; k <= junction->ways; ++k) {
            const eng::GameObject& way = *junction->way(k);
            const Node& node = *way.getComponent<Node>();
            // "1" is a path start, any other number a path end.
            EXPECT_EQ(way.name() == "1", node.firistNode) << name << " way " << k;
            EXPECT_EQ(node.firistNode ? node.previousNode.get() : node.nextNode.get(), &junction->gameObject());
        }
        if (!junction->TCActive) continue;
        // First phase: north and south go, east and west stop; a lamp at each corner shows its way.
        EXPECT_EQ(junction->way(1)->getComponent<Node>()->trafficMode, TrafficMode::Go) << name;
        EXPECT_EQ(junction->way(2)->getComponent<Node>()->trafficMode, TrafficMode::Stop) << name;
        std::vector<TrafficLight*> lamps;
        junction->gameObject().getComponentsInChildren(lamps, true);
        ASSERT_EQ(lamps.size(), 4u) << name;
        for (const TrafficLight* lamp : lamps) {
            EXPECT_TRUE(junctionWay(*junction, *lamp->currentNode)) << name;
            EXPECT_TRUE(lamp->redLight && lamp->yellowLight && lamp->greenLight) << name;
        }
    }
    EXPECT_TRUE(threeWay);
    EXPECT_TRUE(fourWay);
}

TEST_F(CityScene, RoadsAreStreetGroundAndTheEdgeWallKeepsThePlayerIn) {
    const uint32_t terrain = 1u << eng::layerFromName("Terrain");
    const uint32_t walls = 1u << eng::layerFromName("Walls");
    physics.syncTransforms();
    for (const Node* node : all<Node>("Road Network")) {
        eng::RaycastHit hit;
        const eng::Vec3 above = node->transform().position() + eng::Vec3{0, 20, 0};
        ASSERT_TRUE(physics.raycast(above, {0, -1, 0}, hit, 40, terrain)) << node->parentPath;
        EXPECT_EQ(hit.gameObject->tag(), "street");
        EXPECT_NEAR(hit.point.y, 0, 1e-3f) << node->parentPath;
    }
    const eng::Vec3 outside[4] = {{2000, 1, 0}, {-2000, 1, 0}, {0, 1, 2000}, {0, 1, -2000}};
    for (const eng::Vec3& from : outside) {
        eng::RaycastHit hit;
        ASSERT_TRUE(physics.raycast(from, -from, hit, 3000, walls));
        EXPECT_EQ(hit.gameObject->transform().parent()->gameObject().name(), "City Edge");
    }
}

// Blocks, roads and walks meet without a gap anywhere the player can walk: lines across the whole city, a
// downward ray every 25 cm, always find ground.
TEST_F(CityScene, TheGroundHasNoHolesBetweenBlocksAndRoads) {
    const uint32_t terrain = 1u << eng::layerFromName("Terrain");
    physics.syncTransforms();
    int holes = 0;
    for (const float across : {-464.0f, -412.0f, -91.0f, 3.0f, 250.0f}) {
        for (float along = -520; along <= 520; along += 0.25f) {
            for (const eng::Vec3 at : {eng::Vec3{along, 5, across}, eng::Vec3{across, 5, along}}) {
                eng::RaycastHit hit;
                if (physics.raycast(at, {0, -1, 0}, hit, 10, terrain)) continue;
                if (++holes <= 5) ADD_FAILURE() << "no ground under (" << at.x << ", " << at.z << ")";
            }
        }
    }
    EXPECT_EQ(holes, 0);
}

TEST_F(CityScene, TwelveLevelRootsWithStartAndEndPointsAndOnlyTheLiveOneActive) {
    eng::GameObject* levels = world.find("Levels");
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->transform().childCount(), 12);
    const auto* controller = world.findObjectOfType<Metro_LevelController>();
    ASSERT_NE(controller, nullptr);
    for (int n = 0; n < 12; ++n) {
        const eng::GameObject& root = levels->transform().child(n)->gameObject();
        EXPECT_EQ(root.name(), "Level" + std::to_string(n + 1));
        EXPECT_EQ(root.activeSelf(), n == controller->Metro_Levelno);
        // The start and end points first; a level's props and pick-ups follow them.
        ASSERT_GE(root.transform().childCount(), 2);
        EXPECT_EQ(root.transform().child(0)->gameObject().name(), "StartPoint");
        EXPECT_EQ(root.transform().child(1)->gameObject().name(), "EndPoint");
    }
}

}  // namespace
}  // namespace game
