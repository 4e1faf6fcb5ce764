// Navigation baked from a scene's colliders: what is walkable, what blocks, and how a scene's mesh asset
// is loaded or rebaked when it no longer matches its scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "nav_test_scene.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/nav/nav_query.h"
#include "platform/nav/nav_registration.h"
#include "platform/nav/nav_scene_asset.h"
#include "platform/nav/nav_scene_input.h"
#include "platform/nav/nav_system.h"
#include "platform/nav/navigation_static.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "temp_folder.h"

namespace {

using eng::Vec3;

// A barrier turned 45 degrees and stretched to 6 m along its turned x axis, 1 m thick.
constexpr Vec3 kBarrier{0, 0.5f, 15};
eng::Quat barrierTurn() { return eng::euler(0, 45, 0); }
const Vec3 kAlongBarrier = kBarrier + barrierTurn() * Vec3{2.5f, -0.5f, 0};
const Vec3 kBesideBarrier = kBarrier + barrierTurn() * Vec3{0, -0.5f, 2.5f};

// A 40 m yard of marked ground (top at y = 0) with one of everything the bake has to tell apart.
class NavSceneBake : public testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerPhysicsTypes();
        eng::registerNavTypes();
        eng::World world;
        YardBuilder build{world};
        build.box("Ground", {0, -0.5f, 0}, {40, 1, 40}).addComponent<eng::NavigationStatic>();
        build.box("Wall", {0, 1.5f, 0}, {6, 3, 12});  // unmarked: solid, inside too
        build.box("Trigger", {10, 1, 10}, {4, 2, 4}).getComponent<eng::BoxCollider>()->setIsTrigger(true);
        build.box("Crate", {-10, 0.5f, 10}, {4, 1, 4}).addComponent<eng::Rigidbody>();
        build.box("Pavement", {10, 0.05f, -10}, {8, 0.1f, 8}).addComponent<eng::NavigationStatic>()->area =
            navtest::kPavement;
        // A walkable plaza whose plinth (a low step) is marked not walkable; its other step inherits.
        eng::GameObject& plaza = world.createObject("Plaza");
        plaza.transform().setPosition({-10, 0, -10});
        plaza.addComponent<eng::NavigationStatic>();
        eng::GameObject& plinth = build.box("Plinth", {-10, 0.15f, -10}, {4, 0.3f, 4});
        plinth.transform().setParent(&plaza.transform());
        plinth.addComponent<eng::NavigationStatic>()->area = eng::kNavAreaNotWalkable;
        build.box("Step", {-10, 0.15f, -4}, {4, 0.3f, 4}).transform().setParent(&plaza.transform());
        world.createObject("Boulder").addComponent<eng::SphereCollider>()->setRadius(1.5f);
        world.find("Boulder")->transform().setPosition({10, 0, 0});
        eng::GameObject& barrier = build.box("Barrier", kBarrier, {3, 1, 1});
        barrier.transform().setRotation(barrierTurn());
        barrier.transform().setLocalScale({2, 1, 1});
        mesh_ = new eng::NavMesh(*eng::NavMesh::bake(eng::navInputFromWorld(world), {}));
    }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }

    struct YardBuilder {
        eng::World& world;
        eng::GameObject& box(const char* name, const Vec3& at, const Vec3& size) const {
            eng::GameObject& o = world.createObject(name);
            o.transform().setPosition(at);
            o.addComponent<eng::BoxCollider>()->setSize(size);
            return o;
        }
    };
    static eng::NavMesh* mesh_;
};
eng::NavMesh* NavSceneBake::mesh_ = nullptr;

struct Probe {
    const char* name;
    Vec3 point;
    bool onMesh;
    int area;
};
void PrintTo(const Probe& p, std::ostream* os) { *os << p.name; }

class NavSceneProbe : public NavSceneBake, public testing::WithParamInterface<Probe> {};

TEST_P(NavSceneProbe, WalkableWhereMarkedAndSolidElsewhere) {
    const Probe& p = GetParam();
    const eng::NavQuery query(*mesh_);
    const eng::NavHit hit = query.samplePosition(p.point, 0.3f);
    EXPECT_EQ(hit.hit, p.onMesh);
    if (p.onMesh) {
        EXPECT_EQ(hit.mask, eng::navAreaMask(p.area));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Yard, NavSceneProbe,
    testing::Values(Probe{"OpenGround", {5, 0, 5}, true, eng::kNavAreaWalkable},
                    Probe{"UnderTheUnmarkedWall", {0, 0, 0}, false, 0},
                    Probe{"UnderATrigger", {10, 0, 10}, true, eng::kNavAreaWalkable},
                    Probe{"UnderABodysCollider", {-10, 0, 10}, true, eng::kNavAreaWalkable},
                    Probe{"OnThePavementArea", {10, 0.1f, -10}, true, navtest::kPavement},
                    Probe{"OnAPlinthMarkedNotWalkable", {-10, 0.3f, -10}, false, 0},
                    Probe{"OnAStepInheritingItsParentsMark", {-10, 0.3f, -4}, true, eng::kNavAreaWalkable},
                    Probe{"InsideAnUnmarkedSphere", {10, 0, 0}, false, 0},
                    Probe{"AlongTheTurnedScaledBarrier", kAlongBarrier, false, 0},
                    Probe{"BesideTheTurnedScaledBarrier", kBesideBarrier, true, eng::kNavAreaWalkable}),
    [](const testing::TestParamInfo<Probe>& info) { return info.param.name; });

// A scene file with a NavMeshSurface and marked ground, loaded through the scene manager as the game does.
class NavSceneAsset : public testing::Test {
protected:
    void SetUp() override {
        eng::registerPhysicsTypes();
        eng::registerNavTypes();
        eng::setAssetRoot(folder.path().string());
        std::filesystem::create_directories(folder.path() / "scenes");
        std::filesystem::create_directories(folder.path() / "settings");
        std::filesystem::create_directories(folder.path() / "templates");
        writeSettings(0.5f);
        writeScene(0);
        writeTemplates(1, "Sign");
        manager.setBuildList({{0, "Yard", "scenes/yard.json"}});
    }
    void TearDown() override { eng::setAssetRoot(savedRoot); }

    // The ground, a post from a template with a collider, a sign from one without.
    void writeScene(float groundX) const {
        folder.write("scenes/yard.json",
                     R"({"objects": [{"name": "Navigation", "components": [{"type": "NavMeshSurface"}]},
                        {"name": "Ground", "position": [)" + std::to_string(groundX) + R"(, -0.5, 0],
                         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "NavigationStatic"}]},
                        {"template": "templates/post.json", "position": [5, 0, 5]},
                        {"template": "templates/sign.json", "position": [-5, 0, 5]}]})");
    }
    void writeTemplates(float postSize, const char* signText) const {
        folder.write("templates/post.json", R"({"objects": [{"name": "Post", "components": [{"type": "BoxCollider",
                                                "size": [)" + std::to_string(postSize) + R"(, 2, 1]}]}]})");
        folder.write("templates/sign.json", std::string(R"({"objects": [{"name": ")") + signText + R"("}]})");
    }
    void writeSettings(float agentRadius) const {
        folder.write("settings/navigation.json", R"({"agentRadius": )" + std::to_string(agentRadius) + "}");
    }
    void bakeAsset() const {
        const std::optional<eng::NavMesh> mesh = eng::bakeSceneFile("scenes/yard.json", eng::loadNavSettings());
        ASSERT_TRUE(mesh);
        folder.write("scenes/yard.navmesh", mesh->toBytes());
    }

    const test::TempFolder folder;
    const std::string savedRoot = eng::assetRoot();
    eng::World world;
    eng::SceneManager manager{world};
};

struct AssetCase {
    const char* name;
    bool baked;         // the asset is baked from the scene as first written
    float groundX;      // where the scene then puts its ground
    float agentRadius;  // and the settings' agent radius
    float postSize;     // the post template's collider width
    const char* sign;   // the sign template's object name
    const char* warning;  // the one warning expected, or null for none
};
void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.name; }

class NavSceneAssetTable : public NavSceneAsset, public testing::WithParamInterface<AssetCase> {};

TEST_P(NavSceneAssetTable, LoadsAMatchingAssetAndRebakesOtherwiseWithOneWarning) {
    const AssetCase& c = GetParam();
    if (c.baked) bakeAsset();
    writeScene(c.groundX);
    writeSettings(c.agentRadius);
    writeTemplates(c.postSize, c.sign);

    eng::LogCapture log;
    ASSERT_TRUE(manager.loadScene("Yard"));
    if (c.warning) {
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.warning));
    } else {
        EXPECT_TRUE(log.lines().empty());
    }
    const eng::NavSystem* nav = eng::NavSystem::of(&world);
    ASSERT_NE(nav, nullptr);
    // The mesh is the scene as it is now, whichever way it came.
    EXPECT_TRUE(nav->query().isOnMesh({c.groundX, 0, 0}, 0.3f));
    EXPECT_FALSE(nav->query().isOnMesh({c.groundX + 9.8f, 0, 0}, 0.2f));  // eroded by the agent radius
}

INSTANTIATE_TEST_SUITE_P(
    States, NavSceneAssetTable,
    testing::Values(AssetCase{"Matching", true, 0, 0.5f, 1, "Sign", nullptr},
                    AssetCase{"TemplateWithoutCollidersEdited", true, 0, 0.5f, 1, "Notice", nullptr},
                    AssetCase{"Missing", false, 0, 0.5f, 1, "Sign", "scenes/yard.navmesh is missing"},
                    AssetCase{"SceneMovedItsGround", true, 50, 0.5f, 1, "Sign", "yard.navmesh is older than its scene"},
                    AssetCase{"SettingsChanged", true, 0, 0.3f, 1, "Sign", "yard.navmesh is older than its scene"},
                    AssetCase{"TemplateColliderEdited", true, 0, 0.5f, 2, "Sign", "yard.navmesh is older than its scene"}),
    [](const testing::TestParamInfo<AssetCase>& info) { return info.param.name; });

TEST_F(NavSceneAsset, NavigationEndsWithItsSceneAndBakesAreRepeatable) {
    bakeAsset();
    const std::optional<std::string> first = eng::readAssetText("scenes/yard.navmesh");
    bakeAsset();
    EXPECT_EQ(eng::readAssetText("scenes/yard.navmesh"), first);

    folder.write("scenes/empty.json", R"({"objects": []})");
    manager.setBuildList({{0, "Yard", "scenes/yard.json"}, {1, "Empty", "scenes/empty.json"}});
    ASSERT_TRUE(manager.loadScene("Yard"));
    EXPECT_NE(eng::NavSystem::of(&world), nullptr);
    ASSERT_TRUE(manager.loadScene("Empty"));
    EXPECT_EQ(eng::NavSystem::of(&world), nullptr);
}

// The shipped city mesh must be rebaked (tools/bake_navmesh) whenever the city scene changes; otherwise
// every start of the game bakes it again on the phone.
TEST(NavShippedAsset, GameplayMeshMatchesItsScene) {
    const std::string savedRoot = eng::assetRoot();
    eng::setAssetRoot(std::string(METRO_SOURCE_DIR) + "/assets");
    const std::optional<std::string> bytes = eng::readAssetText("scenes/gameplay.navmesh");
    const std::optional<uint64_t> expected = eng::navSourceHash("scenes/gameplay.json", eng::loadNavSettings());
    eng::setAssetRoot(savedRoot);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(expected);
    EXPECT_EQ(eng::NavMesh::sourceHashOf(*bytes), *expected);
}

}  // namespace
