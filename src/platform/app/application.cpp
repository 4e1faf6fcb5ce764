#include "platform/app/application.h"

#include <algorithm>
#include <charconv>

#include "platform/app/headless_runner.h"
#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/input/input_config.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_manager.h"

namespace eng {
namespace {

// All digits: a build index; anything else: a scene name.
bool loadByIndexOrName(SceneManager& scenes, const std::string& scene) {
    if (!std::all_of(scene.begin(), scene.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return scenes.loadScene(std::string_view(scene));
    int index = -1;  // too many digits for an int: no such scene
    std::from_chars(scene.data(), scene.data() + scene.size(), index);
    return scenes.loadScene(index);
}

}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) {
    world_.addSystem(input_);
    world_.addSystem(prefsFlush_);
}

Application::~Application() = default;

bool Application::start() {
    clearQuitRequest();
    setHeadlessServices(options_.headless);
    setScreenSize(options_.width, options_.height);
    gameRandom().seed(options_.seed);
    // Headless runs without --prefs keep the store in memory, so they never read or change the
    // player's real progress.
    if (options_.prefsDir) prefs().open(*options_.prefsDir);
    else if (!options_.headless) prefs().open();
    inputState().reset();
    inputState().configure(loadInputConfig());

    // After the world exists: a new world resets the clock the settings set the physics step on.
    loadProjectSettings();
    scenes_ = std::make_unique<SceneManager>(world_);
    if (!loadByIndexOrName(*scenes_, options_.scene)) {
        log::error("The first scene (" + options_.scene + ") could not be loaded");
        return false;
    }
    return true;
}

void Application::runFrame() { world_.tick(options_.dt); }

void Application::quit() { world_.notifyQuit(); }

std::string_view Application::sceneName() const { return scenes_ ? scenes_->activeSceneName() : std::string_view(); }

int runApplication(const AppOptions& options) {
    if (!options.headless) log::info("No window backend yet; running the headless loop");
    return runHeadless(options);
}

}  // namespace eng
