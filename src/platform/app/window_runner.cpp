/*
 * Runs the windowed frame loop: collect window events, act on them, measure the time since the
 * last frame, run the frame, then take the screenshots due. The result is 1 when the application
 * cannot start and 0 after the loop has ended.
 */
#include "platform/app/window_runner.h"

#include <SDL.h>

#include <algorithm>

#include "platform/app/application.h"
#include "platform/app/screenshots.h"
#include "platform/core/app_services.h"
#include "platform/input/input.h"
#include "platform/render/render_device.h"
#include "platform/window/sdl_events.h"

namespace eng {

namespace {
// The longest frame the game is told about: a longer stall (a breakpoint, a window drag) is slow motion.
constexpr double kLongestFrameSeconds = 0.1;
}  // namespace

int runWindowed(const AppOptions& options) {
    configureWindowInput();
    Application app(options);
    if (!app.start()) return 1;
    ScreenshotQueue screenshots(options.screenshots);
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    // Counts from 1, so a given count of 3 runs frames 1, 2 and 3. Without a count, only a quit
    // request ends the loop.
    for (int frame = 1; !options.framesGiven || frame <= options.frames; ++frame) {
        const ScreenInfo size = screen();
        const WindowRequests requests = pumpWindowEvents(inputState(), size.width, size.height);
        if (requests.quit) requestQuit();
        if (requests.toggleFullscreen && app.renderDevice())
            app.renderDevice()->setFullscreen(!app.renderDevice()->fullscreen());
        if (requests.enteredBackground) app.setPaused(true);
        if (requests.returnedToForeground) app.setPaused(false);
        const Uint64 now = SDL_GetPerformanceCounter();
        // After a stall of 2.5 seconds the game is told 0.1.
        const double seconds = std::min(static_cast<double>(now - last) / ticksPerSecond, kLongestFrameSeconds);
        // Takes the real time, so the part cut off by the cap is dropped and not made up later.
        last = now;
        app.runFrame(seconds);
        screenshots.afterFrame(frame);
        if (quitRequested()) break;
    }
    app.quit();
    return 0;
}

}  // namespace eng
