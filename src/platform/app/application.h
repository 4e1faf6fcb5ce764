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

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Screen size, seed, preferences, input settings, then the first scene. False (with an error
    // line) when the scene cannot be loaded.
    bool start();
    // One frame of the options' frame time.
    void runFrame();
    // Quit callbacks for components and systems (the preference store is written here).
    void quit();

    const AppOptions& options() const { return options_; }
    World& world() { return world_; }
    std::string_view sceneName() const;

private:
    AppOptions options_;
    // The systems outlive the world, which tells them about the objects it removes as it goes.
    InputSystem input_;
    PrefsFlushSystem prefsFlush_;
    World world_;
    std::unique_ptr<SceneManager> scenes_;
};

// Runs the game as the options say and gives the process exit status.
int runApplication(const AppOptions& options);

}  // namespace eng
