#include "platform/app/application.h"

#include <algorithm>
#include <charconv>

#include "platform/app/headless_runner.h"
#include "platform/app/window_runner.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/debug/debug_overlay.h"
#include "platform/physics/physics_world.h"
#include "platform/render/light.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_system.h"
#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/touch_screen.h"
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

Application::~Application() {
    setTouchScreenRequested(false);  // the request was this run's, not the process's
    scenes_.reset();
    world_.clear();  // the scene's components go while every system they use is still there
    if (render_) world_.removeSystem(*render_);
    if (debugOverlay_) world_.removeSystem(*debugOverlay_);
    if (ui_) world_.removeSystem(*ui_);
    if (tweens_) world_.removeSystem(*tweens_);
    if (audio_) world_.removeSystem(*audio_);
}

namespace {
// Headless runs draw only when a screenshot is asked for; a window always draws.
RenderBackendKind renderBackendFor(const AppOptions& options) {
    if (!options.headless) return RenderBackendKind::Window;
    return options.screenshots.empty() ? RenderBackendKind::Null : RenderBackendKind::Offscreen;
}
}  // namespace

bool Application::start() {
    clearQuitRequest();
    setHeadlessServices(options_.headless);
    setScreenSize(options_.width, options_.height);
    setSafeAreaInsets({options_.safeArea[0], options_.safeArea[1], options_.safeArea[2], options_.safeArea[3]});
    setTouchScreenRequested(options_.touch);
    gameRandom().seed(options_.seed);
    // Headless runs without --prefs keep the store in memory, so they never read or change the
    // player's real progress.
    if (options_.prefsDir) prefs().open(*options_.prefsDir);
    else if (!options_.headless) prefs().open();
    inputState().reset();
    inputState().configure(loadInputConfig());

    // After the world exists: a new world resets the clock the settings set the physics step on.
    loadProjectSettings();
    renderSettings().colorSpace = projectSettings().colorSpace;
    device_ = createRenderDevice(renderBackendFor(options_), options_.width, options_.height);
    physics_ = std::make_unique<PhysicsWorld>(world_);  // takes the project's physics settings just loaded
    animation_ = std::make_unique<AnimationSystem>(world_);
    audio_ = std::make_unique<AudioSystem>(options_.headless ? AudioBackendKind::Null : AudioBackendKind::Device);
    world_.addSystem(*audio_);
    tweens_ = std::make_unique<TweenSystem>();
    world_.addSystem(*tweens_);
    ui_ = std::make_unique<UiSystem>(world_);
    world_.addSystem(*ui_);
    render_ = std::make_unique<RenderSystem>(world_, *device_);
    // The UI system's render hook runs first (lower priority), so each frame shows its own UI.
    render_->setOverlay(&ui_->drawList());
    world_.addSystem(*render_);
    // The developer overlay (F1) only where frames are drawn; with the null renderer it would show nothing.
    if (device_->kind() == RenderBackendKind::Window || device_->kind() == RenderBackendKind::Offscreen) {
        debugOverlay_ = std::make_unique<DebugOverlaySystem>(world_);
        world_.addSystem(*debugOverlay_);
    }
    scenes_ = std::make_unique<SceneManager>(world_);
    if (!loadByIndexOrName(*scenes_, options_.scene)) {
        log::error("The first scene (" + options_.scene + ") could not be loaded");
        return false;
    }
    return true;
}

void Application::runFrame(double seconds) { world_.tick(seconds); }

void Application::setPaused(bool paused) {
    world_.notifyPause(paused);  // the preference flush system writes on the way out
}

void Application::quit() { world_.notifyQuit(); }

std::string_view Application::sceneName() const { return scenes_ ? scenes_->activeSceneName() : std::string_view(); }

int runApplication(const AppOptions& options) {
    return options.headless ? runHeadless(options) : runWindowed(options);
}

}  // namespace eng
