// The scene manager (build list, synchronous and asynchronous loads, kept objects) and project settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "temp_folder.h"

namespace {

// Asks for a scene load from inside a frame, once.
struct SceneSwitch : eng::Component {
    // Build-list name this component asks for in its next update. It is registered as a field, so
    // a scene file can fill it in, and an empty string means no request.
    std::string next;
    int starts = 0, updates = 0;
    void start() override { ++starts; }
    void update() override {
        ++updates;
        // The exchange empties next before loadScene is called, so the request goes out once even
        // though the component may be updated again before the switch takes place. Going through
        // current() spares the component a pointer to the fixture's manager.
        if (!next.empty()) eng::SceneManager::current()->loadScene(std::exchange(next, {}));
    }
};

// Builds the JSON of a scene holding one object with one SceneSwitch. Both arguments are pasted in
// without escaping, so they must not contain quotes or backslashes. sceneWith("G", "Beta") gives
// an object G whose component asks for Beta in its first update.
std::string sceneWith(const std::string& name, const std::string& next = "") {
    return R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "SceneSwitch", "next": ")" + next +
           R"("}]}]})";
}

class SceneManagerTest : public ::testing::Test {
protected:
    // Writes small scenes into a temporary asset root. List names, file names and object names
    // differ on purpose-built lines (Alpha, alpha.json, A), so a lookup that mixes them up shows
    // in the tests.
    void SetUp() override {
        // The type name and the field name must match the strings sceneWith writes, or the loaded
        // objects would not carry the component that in() looks for.
        eng::registerType<SceneSwitch>("SceneSwitch").field<&SceneSwitch::next>("next");
        eng::setAssetRoot(folder.path().string());
        std::filesystem::create_directories(folder.path() / "scenes");
        folder.write("scenes/alpha.json", sceneWith("A"));
        folder.write("scenes/beta.json", sceneWith("B"));
        folder.write("scenes/gamma.json", sceneWith("G", "Beta"));
        // Ends in the middle of an object, so it exists but cannot be parsed. The list below also
        // names missing.json, which is not written, to give the other kind of unusable file.
        folder.write("scenes/broken.json", R"({"objects": [{"name": )");
        manager.setBuildList({{0, "Alpha", "scenes/alpha.json"},
                              {1, "Beta", "scenes/beta.json"},
                              {2, "Broken", "scenes/broken.json"},
                              {3, "Gamma", "scenes/gamma.json"},
                              {4, "Missing", "scenes/missing.json"}});
    }
    void TearDown() override { eng::setAssetRoot(savedRoot); }
    void frame() { world.tick(1.0 / 60); }
    // Gives null both when the object is absent and when it has no SceneSwitch. The tests use it
    // to tell which scene is in the world, since each good scene has its own object name.
    SceneSwitch* in(const char* name) const {
        eng::GameObject* o = world.find(name);
        return o ? o->getComponent<SceneSwitch>() : nullptr;
    }

    // The initialiser runs when the fixture is constructed, before SetUp redirects the root, so
    // TearDown can put back the value that was in force before the test.
    std::string savedRoot = eng::assetRoot();
    test::TempFolder folder;
    eng::World world;
    // Declared after world because it is built from it. Members are destroyed in reverse order, so
    // the manager goes first and does not outlive the world it works on.
    eng::SceneManager manager{world};
};

TEST_F(SceneManagerTest, LoadReplacesTheSceneButKeepsObjectsKeptAcrossLoads) {
    ASSERT_TRUE(manager.loadScene(0));
    EXPECT_NE(in("A"), nullptr);
    EXPECT_EQ(manager.activeSceneName(), "Alpha");
    EXPECT_EQ(manager.activeSceneIndex(), 0);
    eng::GameObject& music = world.createObject("Music");
    // The object was made by hand in the running world, and this mark is what lets it survive the
    // Beta load below, while A from the scene file goes.
    world.keepAcrossLoads(music);
    // Lets the level clock move off zero first; otherwise the check for 0.0 after the second load
    // would pass without any reset.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_GT(eng::Time::timeSinceLevelLoad(), 0.0);

    // Asked for outside a frame, the load is complete when the call returns, so the checks follow
    // without a tick.
    ASSERT_TRUE(manager.loadScene("Beta"));
    EXPECT_EQ(in("A"), nullptr);
    EXPECT_NE(in("B"), nullptr);
    // Compares addresses: the same object must still be there, as a re-created one with the same
    // name would leave pointers to it dangling.
    EXPECT_EQ(world.find("Music"), &music);
    EXPECT_EQ(manager.activeSceneName(), "Beta");
    EXPECT_EQ(manager.activeSceneIndex(), 1);
    EXPECT_EQ(eng::Time::timeSinceLevelLoad(), 0.0);
}

TEST_F(SceneManagerTest, UnknownSceneOrUnusableFileLogsOneErrorAndChangesNothing) {
    ASSERT_TRUE(manager.loadScene(0));
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. The asynchronous
        // case turns its pointer into a bool, so false means refused in all rows.
        bool (*load)(eng::SceneManager&);
        const char* fragment;
    };
    const Case cases[] = {
        {"unknown index", [](eng::SceneManager& m) { return m.loadScene(9); },
         "Scene 9 is not in the build list; nothing loaded"},
        {"unknown name", [](eng::SceneManager& m) { return m.loadScene("alpha"); },
         "Scene \"alpha\" is not in the build list"},
        {"async unknown", [](eng::SceneManager& m) { return m.loadSceneAsync(-1) != nullptr; },
         "Scene -1 is not in the build list"},
        {"malformed file", [](eng::SceneManager& m) { return m.loadScene(2); }, "scenes/broken.json: not valid JSON"},
        {"missing file", [](eng::SceneManager& m) { return m.loadScene("Missing"); },
         "scenes/missing.json: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count of one line below belongs to that case alone.
        eng::LogCapture capture;
        EXPECT_FALSE(c.load(manager));
        EXPECT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(c.fragment));
        // A must survive even when the scene is listed but its file is bad, which means a failure
        // has to be found before the old scene is taken down.
        EXPECT_NE(in("A"), nullptr);
        EXPECT_EQ(manager.activeSceneName(), "Alpha");
    }
}

TEST_F(SceneManagerTest, AsyncLoadClimbsToNinetyPercentAndWaitsForActivation) {
    ASSERT_TRUE(manager.loadScene(0));
    auto load = manager.loadSceneAsync("Beta");
    ASSERT_NE(load, nullptr);
    // Cleared before the first frame runs, so the load can get as far as 0.9 but cannot switch
    // scenes.
    load->allowSceneActivation = false;
    {
        eng::LogCapture capture;
        // Refused although no frame has run yet: the slot is taken from the moment loadSceneAsync
        // returns an operation, not from its first progress.
        EXPECT_EQ(manager.loadSceneAsync(0), nullptr);  // one at a time
        EXPECT_TRUE(capture.contains("Scene \"Alpha\" not loaded: scene \"Beta\" is still loading"));
    }
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        frame();
        seen.push_back(load->progress);
    }
    // Progress rises by 0.3 a frame, reaches 0.9 in the third and stays there while activation is
    // withheld. Vector equality has no tolerance, so the values must match these float literals
    // exactly.
    EXPECT_EQ(seen, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(load->isDone);
    EXPECT_NE(in("A"), nullptr);
    EXPECT_EQ(manager.activeSceneName(), "Alpha");

    // Setting the flag switches nothing by itself; the next tick picks it up and finishes the
    // load.
    load->allowSceneActivation = true;
    frame();
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(load->progress, 1.0f);
    EXPECT_EQ(in("A"), nullptr);
    ASSERT_NE(in("B"), nullptr);
    EXPECT_EQ(manager.activeSceneName(), "Beta");
    EXPECT_EQ(in("B")->updates, 1);  // activated at the start of the frame, it ran in that frame
}

TEST_F(SceneManagerTest, AsyncLoadOfAnUnusableFileEndsKeepingTheOldScene) {
    ASSERT_TRUE(manager.loadScene(0));
    eng::LogCapture capture;
    auto load = manager.loadSceneAsync("Broken");
    frame();
    // isDone also turns true on failure, so it does not by itself mean that the new scene is in
    // place. Here progress stops short of 0.9 and the old scene remains.
    EXPECT_TRUE(load->isDone);
    EXPECT_LT(load->progress, 0.9f);
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1);
    EXPECT_NE(in("A"), nullptr);
    EXPECT_NE(manager.loadSceneAsync("Beta"), nullptr);  // the manager is free again
}

TEST_F(SceneManagerTest, LoadAskedForDuringAFrameHappensAtTheStartOfTheNext) {
    ASSERT_TRUE(manager.loadScene("Gamma"));
    frame();  // G's update asks for Beta
    // The request made during update is held back, so G is still present after its own frame.
    // Replacing the scene at once would remove the component whose update is still running.
    EXPECT_NE(in("G"), nullptr);
    EXPECT_EQ(manager.activeSceneName(), "Gamma");
    // The switch comes first in this frame and B then goes through a whole frame, hence exactly
    // one start and one update.
    frame();
    EXPECT_EQ(in("G"), nullptr);
    ASSERT_NE(in("B"), nullptr);
    EXPECT_EQ(in("B")->starts, 1);
    EXPECT_EQ(in("B")->updates, 1);
}

// --- Project settings -----------------------------------------------------------------

class ProjectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::setAssetRoot(METRO_SOURCE_DIR "/assets"); }
    // The order matters: the reload has to happen while the root points at the project's assets,
    // and the saved root goes back last.
    void TearDown() override {
        eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
        eng::loadProjectSettings();  // settings are process-wide: leave the project's own
        eng::setAssetRoot(savedRoot);
    }
    std::string savedRoot = eng::assetRoot();
};

TEST_F(ProjectSettingsTest, ProjectFileGivesTheBuildListLayersAndPhysics) {
    eng::LogCapture capture;
    ASSERT_TRUE(eng::loadProjectSettings());
    EXPECT_TRUE(capture.lines().empty());
    const eng::ProjectSettings& s = eng::projectSettings();
    const char* const scenes[] = {"Boot", "MainMenu", "ModeSelection", "GunShop", "LevelSelection", "Gameplay"};
    for (int i = 0; i < 6; ++i) {
        // ASSERT rather than EXPECT, because the lines below index the vector and would read past
        // its end if the list were too short.
        ASSERT_GT(s.scenes.size(), static_cast<std::size_t>(i));
        EXPECT_EQ(s.scenes[static_cast<std::size_t>(i)].buildIndex, i);
        EXPECT_EQ(s.scenes[static_cast<std::size_t>(i)].name, scenes[i]);
        EXPECT_TRUE(eng::assetExists(s.scenes[static_cast<std::size_t>(i)].file));
    }
    eng::World world;
    // No setBuildList call here: the load of LoadingScene succeeds on the list that the project
    // settings supplied.
    eng::SceneManager manager(world);
    EXPECT_TRUE(manager.loadScene("LoadingScene"));
    EXPECT_EQ(eng::layerFromName("Default"), 0);
    EXPECT_EQ(eng::layerFromName("Weapon"), 14);
    EXPECT_EQ(eng::layerFromName("Vehicle Mesh Collider"), 12);
    EXPECT_GE(eng::layerFromName("Terrain"), 0);
    EXPECT_GE(eng::layerFromName("Walls"), 0);
    // Names are matched with case, so "weapon" does not find layer 14; -1 is the answer for a name
    // that no layer has.
    EXPECT_EQ(eng::layerFromName("weapon"), -1);
    EXPECT_EQ(eng::layerFromName(""), -1);
    EXPECT_EQ(eng::layerName(14), "Weapon");
    EXPECT_EQ(eng::layerName(32), "");
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);
    // Every pair collides but the player's own bullets and the player, and ragdoll bodies with characters,
    // vehicles, bullets and triggers.
    const int bullet = eng::layerFromName("Bullet"), player = eng::layerFromName("Player");
    const int ragdoll = eng::layerFromName("Ragdoll");
    std::vector<int> apartFromRagdolls;
    for (const char* name : {"Player", "Human", "Enemy", "Vehicle", "Vehicle Mesh Collider", "Bullet", "Trigger"})
        apartFromRagdolls.push_back(eng::layerFromName(name));
    // Looks at the pair in one direction, with the bullet or ragdoll layer as a. For (player,
    // bullet) it gives false and for (bullet, player) true, which is why the loop asks both ways
    // round.
    const auto apart = [&](int a, int b) {
        return (a == bullet && b == player) ||
               (a == ragdoll && std::find(apartFromRagdolls.begin(), apartFromRagdolls.end(), b) != apartFromRagdolls.end());
    };
    // Goes through ordered pairs, so (a, b) and (b, a) are both checked and an entry set on one
    // side of the matrix fails.
    for (int a = 0; a < eng::kLayerCount; ++a)
        for (int b = 0; b < eng::kLayerCount; ++b) {
            const bool ignored = apart(a, b) || apart(b, a);
            EXPECT_EQ(s.physics.layersCollide(a, b), !ignored) << a << " " << b;
        }
}

// A type of its own, so the order of -40 set by the test file falls on no component used
// elsewhere.
struct SettingsOrdered : eng::Component {};

TEST_F(ProjectSettingsTest, BadEntriesAreWarnedAndSkippedWhileTheRestApplies) {
    eng::registerType<SettingsOrdered>("SettingsOrdered");
    test::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "settings");
    std::string layers = R"("Base", "Water", "Water")";
    // Names entries 3 to 33 after their positions, 34 in all with the three above. L31 is
    // therefore the last that fits in 32 layers, and L32 and L33 are left over.
    for (int i = 3; i < 34; ++i) layers += ", \"L" + std::to_string(i) + "\"";
    folder.write("settings/project.json", R"({
      "scenes": [{"index": 0, "name": "One", "file": "scenes/one.json"},
                 {"index": 0, "name": "Two", "file": "scenes/two.json"},
                 {"index": 1, "name": "Three"}],
      "layers": [)" + layers + R"(],
      "executionOrder": [{"type": "SettingsOrdered", "order": -40}],
      "physics": {"fixedTimestep": 0, "ignoreCollisions": [["Water", "L5"], ["Water", "Lava"]]},
      "colour": "red"
    })");
    eng::setAssetRoot(folder.path().string());
    eng::LogCapture capture;
    // Bad entries do not make the load fail: it returns true and reports them as warnings.
    ASSERT_TRUE(eng::loadProjectSettings());
    const std::string at = "settings/project.json: field ";
    EXPECT_TRUE(capture.contains(at + "\"colour\": unknown field; ignored"));
    EXPECT_TRUE(capture.contains(at + "\"layers\": more than 32 layers; the rest ignored"));
    EXPECT_TRUE(capture.contains(at + "\"layers[2]\": the name \"Water\" is taken by an earlier layer; left unnamed"));
    EXPECT_TRUE(capture.contains(at + "\"layers[0]\": layer 0 is always \"Default\""));
    EXPECT_TRUE(capture.contains(at + "\"scenes[1]\": index or name already in the build list; skipped"));
    EXPECT_TRUE(capture.contains(at + "\"scenes[2]\": needs an index of 0 or more and a file; skipped"));
    EXPECT_TRUE(capture.contains(at + "\"physics.fixedTimestep\": must be more than 0; kept default"));
    EXPECT_TRUE(capture.contains(at + "\"physics.ignoreCollisions[1]\": expected two layer names; skipped"));
    // Eight messages are checked above, so this total shows that nothing else was warned about and
    // that the two surplus layers share one warning.
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 8);

    const eng::ProjectSettings& s = eng::projectSettings();
    ASSERT_EQ(s.scenes.size(), 1u);
    EXPECT_EQ(s.scenes[0].name, "One");
    EXPECT_EQ(eng::layerName(0), "Default");
    EXPECT_EQ(eng::layerName(2), "");
    EXPECT_EQ(eng::layerFromName("L31"), 31);
    EXPECT_EQ(eng::layerFromName("L32"), -1);
    // Water is layer 1, since the first entry keeps the name. A single pair in the file separates
    // the layers in both directions, and layer 1 still collides with itself.
    EXPECT_FALSE(s.physics.layersCollide(1, 5));
    EXPECT_FALSE(s.physics.layersCollide(5, 1));
    EXPECT_TRUE(s.physics.layersCollide(1, 1));
    EXPECT_EQ(eng::typeInfoOf<SettingsOrdered>().executionOrder, -40);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);
}

}  // namespace
