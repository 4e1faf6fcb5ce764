#pragma once
// The application around the game: applies the command line, owns the world and the engine systems,
// loads the first scene and drives frames.
#include <memory>
#include <string_view>

#include "platform/app/options.h"
#include "platform/app/prefs_flush.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"

namespace eng {

class SceneManager;
class PhysicsWorld;
class AudioSystem;
class TweenSystem;
class RenderDevice;
class RenderSystem;
class UiSystem;
class AnimationSystem;
class DebugOverlaySystem;

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Screen size, seed, preferences, input settings, the engine systems, then the first scene. False
    // (with an error line) when the scene cannot be loaded.
    bool start();
    // One frame of `seconds` (the options' frame time in headless runs, the measured one in a window).
    void runFrame(double seconds);
    void runFrame() { runFrame(options_.dt); }
    // Going to the background and back: components are told, sound pauses, preferences are written.
    void setPaused(bool paused);
    // Quit callbacks for components and systems (the preference store is written here).
    void quit();

    const AppOptions& options() const { return options_; }
    World& world() { return world_; }
    RenderDevice* renderDevice() { return device_.get(); }
    std::string_view sceneName() const;

private:
    AppOptions options_;
    // These systems outlive the world, which tells them about the objects it removes as it goes.
    InputSystem input_;
    PrefsFlushSystem prefsFlush_;
    std::unique_ptr<RenderDevice> device_;
    World world_;
    // These attach to the world and are ended before it.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<DebugOverlaySystem> debugOverlay_;  // only when frames are drawn
    std::unique_ptr<SceneManager> scenes_;
};

// Runs the game as the options say and gives the process exit status.
int runApplication(const AppOptions& options);

}  // namespace eng
