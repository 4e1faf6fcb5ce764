#pragma once
// The command line of the game binary (docs/headless.md lists every option).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

struct ScreenshotRequest {
    int frame = 0;
    std::string path;
};

struct AppOptions {
    bool headless = false;
    std::string scene = "0";  // a build index (digits only) or a scene name
    int frames = 600;
    bool framesGiven = false;  // a window runs until closed unless --frames is given
    double dt = 1.0 / 60.0;
    int width = 1280;
    int height = 720;
    uint64_t seed = 1;
    std::optional<std::string> prefsDir;
    std::string scriptPath;
    std::string tracePath;
    std::string traceFields;
    std::vector<ScreenshotRequest> screenshots;
    // Pixels kept clear at the left, top, right and bottom edges, as a phone's notch and bars would.
    std::array<float, 4> safeArea{};
    // Play with the on-screen touch controls (always so on a touch platform).
    bool touch = false;
};

struct OptionsError {
    std::string message;
};
struct HelpRequested {};

using OptionsResult = std::variant<AppOptions, OptionsError, HelpRequested>;

// `args` excludes the program name.
OptionsResult parseOptions(std::span<const std::string_view> args);
OptionsResult parseOptions(int argc, char** argv);

std::string_view usageLine();

}  // namespace eng
