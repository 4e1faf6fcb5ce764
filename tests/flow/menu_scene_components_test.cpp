// The small components that menus and showcase scenes are built from: the menu spawner, the pause panel's
// scene and page buttons, the camera switcher and the reload button.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "flow/camera_switch.h"
#include "flow/level_reset.h"
#include "flow/menu_scene_loader.h"
#include "flow/pause_menu.h"
#include "flow/scene_and_url_loader.h"
#include "platform/app/engine_types.h"
#include "platform/audio/audio_system.h"
#include "platform/core/app_services.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace {

// A world with two tiny scenes, "Menu" (build index 1) and "Showroom" (2), each marked by one object.
class MenuComponents : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock, asset root, opened addresses and listener volume are global to the process,
        // so SetUp() gives them known values where a test depends on them and TearDown() undoes
        // what tests changed.
        eng::resetClock();
        eng::registerEngineTypes();
        std::filesystem::create_directories(assets.path() / "scenes");
        assets.write("scenes/menu.json", R"({"objects": [{"name": "In Menu"}]})");
        assets.write("scenes/showroom.json", R"({"objects": [{"name": "In Showroom"}]})");
        eng::setAssetRoot(assets.path().string());
        scenes.setBuildList({{1, "Menu", "scenes/menu.json"}, {2, "Showroom", "scenes/showroom.json"}});
        eng::setHeadlessServices(true);
        eng::clearOpenedURLs();
    }
    void TearDown() override {
        eng::setAssetRoot(savedRoot);
        eng::clearOpenedURLs();
        eng::AudioSystem::setListenerVolume(1);
        eng::resetClock();
    }
    // An inactive object: components added to it wake when it is activated, with their settings in place.
    eng::GameObject& dormant(const char* name, eng::Transform* parent = nullptr) {
        // Deactivated before the caller adds anything; on an active object a component would wake
        // inside addComponent(), before its fields could be set.
        eng::GameObject& o = world.createObject(name, parent);
        o.setActive(false);
        return o;
    }

    std::string savedRoot = eng::assetRoot();
    test::TempFolder assets;
    eng::AudioSystem audio{eng::AudioBackendKind::Null};  // holds the listener volume
    eng::World world;
    // Holds a reference to world, so it must be declared after it: members are built in this order
    // and destroyed in reverse.
    eng::SceneManager scenes{world};
};

TEST_F(MenuComponents, MenuSceneLoaderSpawnsTheMenuOnlyWhenTheSceneHasNone) {
    // A template as scene data holds it: active itself, under an inactive holder.
    eng::GameObject& prototype = world.createObject("Menu UI", &dormant("Templates").transform());
    // A child shows that the whole tree is copied, not just the root object.
    world.createObject("Play", &prototype.transform());
    // The name differs from "Menu UI" on purpose, so that this object stays out of the count at
    // the end.
    eng::GameObject& existing = world.createObject("Menu UI (scene)");

    eng::GameObject& empty = dormant("Loader");
    auto* spawner = empty.addComponent<game::MenuSceneLoader>();
    spawner->menuUI = &prototype;
    eng::GameObject& filled = dormant("Loader with menu");
    auto* keeper = filled.addComponent<game::MenuSceneLoader>();
    keeper->menuUI = &prototype;
    keeper->m_Go = &existing;
    empty.setActive(true);
    filled.setActive(true);

    eng::GameObject* copy = spawner->m_Go.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &prototype);
    // The template sits under an inactive holder, so a copy left beside it would be inactive in
    // the hierarchy too.
    EXPECT_TRUE(copy->activeInHierarchy());
    ASSERT_EQ(copy->transform().childCount(), 1);
    EXPECT_EQ(copy->transform().child(0)->gameObject().name(), "Play");
    EXPECT_EQ(keeper->m_Go.get(), &existing);
    int menus = 0;
    // Adds 1 for each object of that name, inactive ones included, since the template is counted.
    // The copy keeps the template's name without a suffix.
    for (const auto& o : world.objects()) menus += o->name() == "Menu UI";
    EXPECT_EQ(menus, 2);  // the template and one copy: none for the loader that had its menu
}

TEST_F(MenuComponents, LeavingThroughThePausePanelUnpausesBeforeTheSceneOpens) {
    ASSERT_TRUE(scenes.loadScene(1));
    eng::AudioSystem::setListenerVolume(0.8f);
    // Neither value is 1, so giving back what was in force before the pause can be told from a
    // plain reset to normal.
    eng::Time::setTimeScale(0.5f);
    eng::GameObject& panel = dormant("Pause Panel");
    auto* loader = panel.addComponent<game::SceneAndURLLoader>();
    eng::GameObject& toggleObject = world.createObject("Pause Toggle", &panel.transform());
    // PauseMenu takes its toggle from its own object, so the Toggle is added first. The loader on
    // the panel then finds the PauseMenu in a child when the panel wakes.
    toggleObject.addComponent<eng::Toggle>();
    auto* pause = toggleObject.addComponent<game::PauseMenu>();
    panel.setActive(true);
    ASSERT_EQ(loader->m_PauseMenu.get(), pause);
    pause->MenuOn();

    // Takes effect within the call; the new scene is checked without running a frame.
    loader->SceneLoad("Showroom");
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(eng::AudioSystem::listenerVolume(), 0.8f);
    EXPECT_EQ(scenes.activeSceneName(), "Showroom");
    EXPECT_NE(world.find("In Showroom"), nullptr);

    // The old loader went away with the scene it was created in, so its pointer must not be used
    // again; a new one is made in Showroom.
    loader = world.createObject("Page Buttons").addComponent<game::SceneAndURLLoader>();  // no pause menu below
    loader->LoadURL("https://example.com/more");
    EXPECT_EQ(eng::openedURLs(), (std::vector<std::string>{"https://example.com/more"}));
    eng::Time::setTimeScale(0.25f);
    loader->SceneLoad("Menu");  // nothing to unpause: the time scale is left alone
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.25f);
    EXPECT_EQ(scenes.activeSceneName(), "Menu");
}

struct SwitchCase {
    int objects;
    int current;
    // The index after current, wrapping to 0 at the end: with 3 objects, 2 is followed by 0.
    int next;  // the only active one after NextCamera
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.current << " of " << c.objects; }

class CameraSwitchSteps : public MenuComponents, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CameraSwitchSteps, NextCameraLeavesExactlyTheNextObjectActiveAndNamesIt) {
    const SwitchCase& c = GetParam();
    eng::GameObject& holder = dormant("Camera Switch");
    auto* cameras = holder.addComponent<game::CameraSwitch>();
    eng::GameObject& label = world.createObject("Label");
    cameras->text = label.addComponent<eng::Text>();
    for (int i = 0; i < c.objects; ++i) cameras->objects.push_back(&world.createObject("Cam" + std::to_string(i)));
    // Set while the holder is inactive, because the label takes the current object's name on
    // waking, before any switch.
    cameras->m_CurrentActiveObject = c.current;
    holder.setActive(true);
    EXPECT_EQ(cameras->text->text, "Cam" + std::to_string(c.current));

    cameras->NextCamera();
    EXPECT_EQ(cameras->m_CurrentActiveObject, c.next);
    // The objects are all created active, so this holds only if NextCamera() also turns off the
    // ones that were neither current nor next.
    for (int i = 0; i < c.objects; ++i) EXPECT_EQ(cameras->objects[static_cast<size_t>(i)]->activeSelf(), i == c.next) << i;
    EXPECT_EQ(cameras->text->text, "Cam" + std::to_string(c.next));
}

// Covers a plain step, the wrap from the last object to the first, and a single object that is its
// own successor and must stay active.
INSTANTIATE_TEST_SUITE_P(Menus, CameraSwitchSteps,
                         ::testing::Values(SwitchCase{3, 0, 1}, SwitchCase{3, 1, 2}, SwitchCase{3, 2, 0},
                                           SwitchCase{1, 0, 0}));

TEST_F(MenuComponents, CameraSwitchWithNothingToSwitchLogsAndChangesNothing) {
    auto* cameras = world.createObject("Camera Switch").addComponent<game::CameraSwitch>();
    // Capturing starts after the component is added, so the one line counted comes from
    // NextCamera() itself. The list is empty and no label is set.
    eng::LogCapture log;
    cameras->NextCamera();
    EXPECT_EQ(cameras->m_CurrentActiveObject, 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(MenuComponents, LevelResetReopensTheCurrentSceneAfresh) {
    ASSERT_TRUE(scenes.loadScene(2));
    // A Ref and not a raw pointer, because it tests false once its object is destroyed; a raw
    // pointer would dangle after the reload.
    eng::Ref<eng::GameObject> before = world.find("In Showroom");
    auto* reset = world.createObject("Reset Button").addComponent<game::LevelReset>();
    // The click destroys the button's own object along with the scene, so reset must not be used
    // after this call.
    reset->onPointerClick({});
    EXPECT_EQ(scenes.activeSceneName(), "Showroom");
    EXPECT_FALSE(before);  // the old scene's objects are gone
    EXPECT_NE(world.find("In Showroom"), nullptr);
    EXPECT_EQ(world.find("Reset Button"), nullptr);  // it belonged to the old scene too
}

}  // namespace
