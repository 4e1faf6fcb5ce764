#pragma once
// The front end as the player meets it: the project's loading screen and menu scenes with the music
// player and sound manager, the UI, tweens, null audio, headless URL opener and a fresh store. The gun
// shop and the city belong to other screens; a small scene stands in for each at build indexes 3 and 5.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../platform/temp_folder.h"
#include "flow/loading_handler.h"
#include "flow/level_selection_manager.h"
#include "flow/mode_selection_manager.h"
#include "platform/app/engine_types.h"
#include "platform/audio/audio_system.h"
#include "platform/core/app_services.h"
#include "platform/core/files.h"
#include "platform/core/prefs.h"
#include "platform/input/input.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace test {

inline constexpr int kLoadingIndex = 6;
inline constexpr const char* kStandInScene = "scenes/boot.json";

// Puts the process-wide hand-off values back to what a fresh run starts with.
inline void resetMenuStatics() {
    game::LoadingHandler::Levelindex = 1;
    game::LoadingHandler::timedelay = 5.0f;
    game::LoadingHandler::isgameplay = false;
    game::ModeSelectionManager::modeno = 0;
    game::LevelSelectionManager::levelno = 0;
    game::LevelSelectionManager::GALevelno = 0;
}

class MenuWorld {
    std::string savedRoot_ = eng::assetRoot();
    TempFolder store_;

public:
    MenuWorld() {
        eng::resetClock();
        resetMenuStatics();
        eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
        eng::registerEngineTypes();
        eng::loadProjectSettings();
        eng::setHeadlessServices(true);
        eng::clearOpenedURLs();
        eng::clearQuitRequest();
        eng::setScreenSize(1920, 1080);
        eng::prefs().open(store_.path().string());
        world.addSystem(audio);
        world.addSystem(inputSystem);
        world.addSystem(ui);
        world.addSystem(tweens);
        std::vector<eng::SceneEntry> list = eng::projectSettings().scenes;
        for (eng::SceneEntry& e : list)
            if (e.buildIndex == 3 || e.buildIndex == 5) e.file = kStandInScene;
        scenes.setBuildList(list);
    }
    // The systems go before the world does: it tells its systems about every object it removes.
    ~MenuWorld() {
        world.clear();
        world.removeSystem(tweens);
        world.removeSystem(ui);
        world.removeSystem(inputSystem);
        world.removeSystem(audio);
        eng::setAssetRoot(savedRoot_);
        eng::prefs().open(store_.path().string());  // drop what the test wrote
        eng::clearOpenedURLs();
        eng::clearQuitRequest();
        eng::resetClock();
        resetMenuStatics();
    }

    // Puts the project's own gun shop back at build index 3 (the city stays stood in for).
    void useRealGunShop() {
        std::vector<eng::SceneEntry> list = eng::projectSettings().scenes;
        for (eng::SceneEntry& e : list)
            if (e.buildIndex == 5) e.file = kStandInScene;
        scenes.setBuildList(list);
    }

    int scene() const { return scenes.activeSceneIndex(); }
    void frame() {
        world.tick(kFrame);
        if (trace.empty() || trace.back() != scene()) trace.push_back(scene());
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) frame();
    }
    // Frames until the scene changes away from the current one; seconds of real time it took.
    double secondsUntilSceneChange(double limit = 20) {
        const int from = scene();
        double t = 0;
        while (scene() == from && t < limit) {
            frame();
            t += kFrame;
        }
        return t;
    }
    // A finger pressed and lifted at the centre of the named object, delivered at the next frame start
    // like any touch; a second frame carries out a scene change the tap asked for.
    bool tap(std::string_view name) {
        eng::GameObject* object = world.find(name);
        const auto* rect = object ? object->getComponent<eng::RectTransform>() : nullptr;
        if (!rect || !rect->laidOut()) {
            ADD_FAILURE() << "no laid-out UI object \"" << name << "\" to tap";
            return false;
        }
        const eng::Vec2 at = rect->screenRect().center();
        ui.queuePointer({kFinger, eng::PointerPhase::Down, at, {}});
        ui.queuePointer({kFinger, eng::PointerPhase::Up, at, {}});
        frame();
        frame();
        return true;
    }
    template <class T>
    T* find() const {
        return world.findObjectOfType<T>();
    }

    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kFinger = 1;
    std::vector<int> trace;  // build indexes in the order they became active
    eng::AudioSystem audio{eng::AudioBackendKind::Null};
    eng::World world;
    eng::InputState input;
    eng::InputSystem inputSystem{input};
    eng::UiSystem ui{world, input};
    eng::TweenSystem tweens;
    eng::SceneManager scenes{world};
};

}  // namespace test
