/*
 * Carries out a change of scene in two halves. openThroughLoadingScreen() stores the target in the
 * static hand-off record and loads the loading scene by name; there start() reads the record back,
 * checks the index against the build list and runs one of two waits. In the menu style the wait is
 * the fill tween itself, whose completion opens the target. In the gameplay style a coroutine does
 * the waiting beside a tween that only moves the bar. The record has to be written before the load
 * is requested, since start() takes its values from there.
 */
#include "flow/loading_handler.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_tweens.h"

namespace game {

namespace {

bool inBuildList(const eng::SceneManager& scenes, int buildIndex) {
    const auto& list = scenes.buildList();
    return std::any_of(list.begin(), list.end(), [&](const eng::SceneEntry& e) { return e.buildIndex == buildIndex; });
}

// A record pointing at no scene (or back at the loading screen itself) sends the player to the main menu.
int checkedBuildIndex(const eng::SceneManager& scenes, int buildIndex) {
    const auto& list = scenes.buildList();
    // The loading screen is recognised by its name, as its build index is no constant here.
    // Opening it again would run the same wait with the same record, over and over.
    const bool isLoadingScreen = std::any_of(list.begin(), list.end(), [&](const eng::SceneEntry& e) {
        return e.buildIndex == buildIndex && e.name == kLoadingSceneName;
    });
    if (inBuildList(scenes, buildIndex) && !isLoadingScreen) return buildIndex;
    eng::log::warning("LoadingHandler: Levelindex " + std::to_string(buildIndex) +
                      " is not a scene to open; opening the main menu");
    return kMainMenuBuildIndex;
}

}  // namespace

void LoadingHandler::start() {
    // A screen left while paused can leave the scale at 0, which is what PauseMenu::MenuOn() sets.
    eng::Time::setTimeScale(1);
    invoke("LoadAds", kAdHookDelaySeconds);
    eng::SceneManager* scenes = eng::SceneManager::current();
    if (!scenes) {
        eng::log::error("LoadingHandler: no scene manager; nothing to open");
        return;
    }
    // Copied and checked once, so a later write to Levelindex does not change where this screen
    // goes.
    const int buildIndex = checkedBuildIndex(*scenes, Levelindex);
    if (!slider) eng::log::warning("LoadingHandler: no slider; the bar is not shown");
    if (isgameplay) {
        startSequence(gameplayStyleLoad(buildIndex));
        return;
    }
    // Without a bar the wait still runs, on a plain value tween.
    eng::TweenHandle fill = slider ? eng::fillTo(*slider, 1, timedelay)
                                   : eng::tweenValue(&gameObject(), 0, 1, timedelay, [](float) {});
    // The callback runs after start() has returned, so it holds its own copy of the index and asks
    // for the scene manager again instead of keeping the pointer from above.
    fill.setUnscaledTime().setOnComplete([this, buildIndex] {
        if (eng::SceneManager* m = eng::SceneManager::current()) m->loadScene(buildIndex);
        invoke("unloadAds", kAdHookDelaySeconds);
    });
}

eng::Sequence LoadingHandler::gameplayStyleLoad(int buildIndex) {
    // The fill is started but not awaited: with the default `timedelay` of 5 the wait below ends a
    // second before the 6 s fill does.
    if (slider) {
        eng::fillTo(*slider, 1, kGameplayFillSeconds).setUnscaledTime().setOnComplete([this] {
            invoke("unloadAds", kAdHookDelaySeconds);
        });
    }
    co_await eng::waitRealSeconds(timedelay);
    eng::SceneManager* scenes = eng::SceneManager::current();
    if (!scenes) co_return;
    auto load = scenes->loadSceneAsync(buildIndex);
    if (load && load->isDone) {
        if (slider) slider->setFillAmount(std::min(1.0f, std::max(0.0f, load->progress / 0.9f)));
        co_await eng::nextFrame();
    }
}

void openThroughLoadingScreen(int levelindex) {
    // Stored before the manager is checked, so the record keeps the new index even when nothing
    // can be opened.
    LoadingHandler::Levelindex = levelindex;
    eng::SceneManager* scenes = eng::SceneManager::current();
    if (!scenes) {
        eng::log::error("No scene manager: cannot open the loading screen");
        return;
    }
    scenes->loadScene(kLoadingSceneName);
}

void openThroughLoadingScreen(int levelindex, bool gameplayStyle) {
    // Set first, because the call below already requests the load. The one-argument overload
    // leaves the style of the previous change in force.
    LoadingHandler::isgameplay = gameplayStyle;
    openThroughLoadingScreen(levelindex);
}

}  // namespace game
