/*
 * Builds a temporary asset folder with three small scenes and points the engine's asset root and
 * preference store at temporary folders. A test calls play() to store the progress and load the
 * gameplay scene, then run() to step time in fixed frames, and reads the outcome through the
 * accessors. Those follow the singletons and the live level of the loaded scene, so they need a
 * successful play() first. The asset root, the preferences and the clock belong to the whole
 * process, so one fixture may live at a time, and its destructor puts the root and the clock back.
 */
#pragma once
// A small open-world fixture for the objective pop-up and the level's end point: a gameplay scene with the
// player, three levels whose end points are the real end-point template, the level controller and the real
// objective pop-up template; the loading screen; a stand-in gun shop; and a fresh preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "../platform/temp_folder.h"
#include "mission_scene.h"
#include "missions/metro_level_controller.h"
#include "missions/objective_handler.h"
#include "missions/trigger_point.h"
#include "missions/ui_fade.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"

namespace test {

class ObjectiveScene {
    eng::LogCapture quiet_;
    // Read before the constructor body redirects the asset root, so the destructor can restore the
    // earlier one.
    std::string savedRoot_ = eng::assetRoot();
    TempFolder assets_, store_;

public:
    // `popupSettings`: extra settings of the pop-up's ObjectiveHandler entry (e.g. its own instructions).
    explicit ObjectiveScene(const std::string& popupSettings = "") {
        eng::resetClock();
        eng::registerEngineTypes();  // the templates' colliders, meshes and UI
        // The scene text names this component as a string, so it must be registered before a scene
        // is loaded.
        eng::registerType<MissionPlayer>("MissionPlayer").field<&MissionPlayer::dead>("dead");
        eng::prefs().open(store_.path().string());
        std::filesystem::create_directories(assets_.path() / "scenes");
        std::filesystem::create_directories(assets_.path() / "templates");
        // The real templates are copied, so a change to them reaches these tests. A further
        // template used by the scene text must be added to this list, as the asset root no longer
        // points at the source folder.
        for (const char* name : {"objective_popup.json", "end_point.json"})
            std::filesystem::copy_file(std::filesystem::path(METRO_SOURCE_DIR) / "assets/templates" / name,
                                       assets_.path() / "templates" / name);
        // The end point's level-complete sound.
        std::filesystem::create_directory_symlink(std::filesystem::path(METRO_SOURCE_DIR) / "assets/audio",
                                                  assets_.path() / "audio");
        assets_.write("scenes/gameplay.json", gameplayScene(popupSettings));
        assets_.write("scenes/loading.json",
                      R"({"objects": [{"name": "Loading", "components": [{"type": "LoadingHandler"}]}]})");
        assets_.write("scenes/shop.json", R"({"objects": [{"name": "Shop"}]})");
        eng::setAssetRoot(assets_.path().string());
        world.addSystem(tweens);
        // The numbers are build indices: play() loads 5, and the end point's tests expect 3 as the
        // gun shop's index.
        scenes.setBuildList({{3, "GunShop", "scenes/shop.json"},
                             {5, "Gameplay", "scenes/gameplay.json"},
                             {9, "LoadingScene", "scenes/loading.json"}});
    }
    ~ObjectiveScene() {
        // The world still exists in this body. The tween system is declared before it and so is
        // destroyed after it.
        world.removeSystem(tweens);
        eng::setAssetRoot(savedRoot_);
        eng::prefs().open(store_.path().string());
        eng::resetClock();
    }

    // Plays level `level` (the stored progress) and runs the scene's first frame.
    void play(int level) {
        // Stored before the load, so the level controller finds the progress when the scene
        // starts.
        eng::prefs().setInt("CompletedLevel", level);
        // A failed ASSERT leaves play() alone and the test goes on. The accessors then throw
        // instead of following a null pointer.
        ASSERT_TRUE(scenes.loadScene(5));
        world.tick(kFrame);
    }
    void run(double seconds) {
        // The small tolerance absorbs the rounding that builds up in t. Without it run(1) could
        // tick a 61st time when sixty additions of 1/60 end just below 1.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.tick(kFrame);
    }

    game::ObjectiveHandler& popup() const { return live(game::ObjectiveHandler::Instance.get(), "pop-up"); }
    game::Metro_LevelController& controller() const {
        return live(game::Metro_LevelController::Instance.get(), "level controller");
    }
    const std::string& text() const { return popup().Text->text; }
    // Looks at the whole parent chain, so a panel under a switched-off parent counts as hidden
    // too.
    bool panelShown() const { return popup().popupImage->activeInHierarchy(); }
    float panelAlpha() const {
        return live(popup().popupImage->getComponent<game::UI_Fade>(), "fade").Canvas_Group->alpha;
    }
    // Both links are checked: there may be no live level, and its end point may be unset. The
    // object itself may still be inactive.
    eng::GameObject& endPoint() const {
        return live(live(controller().liveLevel(), "live level").endPoint.get(), "end point");
    }

    // A body of the given tag, to hand to a trigger.
    eng::Collider& body(const std::string& tag) {
        // The tests pass this collider straight to a trigger's handler, so its place in the world
        // does not matter to them.
        eng::GameObject& o = world.createObject("Body " + tag);
        o.setTag(tag);
        return *o.addComponent<eng::BoxCollider>();
    }

    static constexpr double kFrame = 1.0 / 60;
    eng::TweenSystem tweens;
    eng::World world;
    eng::PhysicsWorld physics{world};  // for the walks into trigger volumes
    eng::SceneManager scenes{world};

private:
    // A reference cannot be null, so a missing object both records a failure and throws, which
    // ends the test at that point.
    template <class T>
    static T& live(T* found, const char* what) {
        EXPECT_NE(found, nullptr) << "no " << what;
        if (!found) throw std::runtime_error(std::string("no ") + what);
        return *found;
    }

    static std::string gameplayScene(const std::string& popupSettings) {
        std::string levels, entries;
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1), path = "Levels/Level" + n;
            // Levels and end points start inactive, and the controller has to wake them. The end
            // point sits 30 units along z, the distance the walking test covers.
            levels += std::string(i ? ", " : "") + R"({"name": "Level)" + n + R"(", "active": false, "children": [)" +
                      R"({"name": "StartPoint"}, {"template": "templates/end_point.json", "name": "EndPoint", )" +
                      R"("active": false, "position": [0, 0, 30]}]})";
            // For i = 0 this gives the paths Levels/Level1, Levels/Level1/EndPoint and
            // Levels/Level1/StartPoint. They must match the names in `levels`. Each level needs
            // two targets, hence the count of 2 in the reveal tests.
            entries += std::string(i ? ", " : "") + R"({"Level": {"path": ")" + path + R"("}, "endPoint": {"path": ")" +
                       path + R"(/EndPoint"}, "missionTargets": 2, "PlayerPosition": {"path": ")" + path +
                       R"(/StartPoint"}})";
        }
        // popupSettings is spliced in right after the component's type, so a non-empty value must
        // start with a comma, like `, "key": value`.
        return R"({"objects": [)"
               R"({"name": "Player", "tag": "Player", )"
               R"("components": [{"type": "MissionPlayer"}, {"type": "CharacterController"}]}, )"
               R"({"name": "Levels", "children": [)" +
               levels +
               R"(]}, {"name": "Ads", "active": false}, )"
               R"({"name": "Level Controller", "components": [{"type": "Metro_LevelController", "player": "Player", )"
               R"("ADS_Object": "Ads", "Metro_Levels": [)" +
               entries + R"(]}]}, )"
               R"({"template": "templates/objective_popup.json", "components": [{"type": "ObjectiveHandler")" +
               popupSettings + "}]}]}";
    }
};

}  // namespace test
