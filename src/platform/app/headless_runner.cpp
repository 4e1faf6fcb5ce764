/*
 * Drives an Application through a scripted run of at most options.frames frames. The script and
 * trace file are opened before the application starts, so a bad path ends the run early. Each
 * frame then goes through input, simulation, trace and screenshot in that order.
 */
#include "platform/app/headless_runner.h"

#include <optional>

#include "platform/app/application.h"
#include "platform/app/screenshots.h"
#include "platform/app/script.h"
#include "platform/app/trace_writer.h"
#include "platform/core/app_services.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace eng {
namespace {

std::optional<std::vector<ScriptEvent>> loadScript(const std::string& path) {
    // No path means an empty script, which is different from the nullopt of a failed read.
    if (path.empty()) return std::vector<ScriptEvent>{};
    const auto text = readFileText(path);
    if (!text) {
        log::error("Could not read the input script " + path);
        return std::nullopt;
    }
    return parseScript(*text, path);
}

}  // namespace

int runHeadless(const AppOptions& options) {
    auto script = loadScript(options.scriptPath);
    if (!script) return 1;
    ScriptReplay replay(std::move(*script));

    TraceWriter trace;
    if (!options.tracePath.empty()) {
        if (!trace.open(options.tracePath)) return 1;
        trace.setSelection(parseTraceSelection(options.traceFields).selection);
    }
    ScreenshotQueue screenshots(options.screenshots);

    Application app(options);
    if (!app.start()) return 1;
    for (int frame = 1; frame <= options.frames; ++frame) {
        // Input goes in before the tick so that this same frame sees it.
        replay.feed(frame, inputState(), trace.isOpen() ? &trace : nullptr);
        app.runFrame();
        trace.writeFrame(app.world(), app.sceneName());
        screenshots.afterFrame(frame);
        // Tested last, so the frame that asks to quit is still traced and captured.
        if (quitRequested()) break;
    }
    app.quit();
    return 0;
}

}  // namespace eng
