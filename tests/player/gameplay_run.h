#pragma once
// A scripted headless run of the gameplay templates (HUD, on-screen controls, player, camera rig) on a
// small scene, through the game binary's own runner: scene 0 is a street with a 3 m block whose near
// corner stands at (1, 1); the player starts at the origin facing +Z. The trace is read back per frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "game_types.h"
#include "platform/app/engine_types.h"
#include "platform/app/headless_runner.h"
#include "platform/core/files.h"
#include "platform/input/input.h"
#include "platform/math/vec.h"
#include "player/vx_input.h"

namespace test {

// The `count` numbers after `key` in a trace line, or none when the key is missing.
inline std::vector<float> numbersAfter(const std::string& line, const std::string& key, int count) {
    std::vector<float> out;
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return out;
    const char* p = line.c_str() + at + key.size();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        out.push_back(std::strtof(p, &end));
        p = end + 1;  // past the comma
    }
    return out;
}

// One trace line's player position, from the default line or a field selection's "position".
inline eng::Vec3 playerPosition(const std::string& line) {
    std::vector<float> p = numbersAfter(line, "\"players\":[[", 3);
    if (p.size() != 3) p = numbersAfter(line, "\"position\":[", 3);
    if (p.size() != 3) {
        ADD_FAILURE() << "no player position in " << line;
        return {};
    }
    return {p[0], p[1], p[2]};
}

inline std::vector<std::string> traceLines(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class GameplayRun {
public:
    GameplayRun() {
        namespace fs = std::filesystem;
        const fs::path project = fs::path(METRO_SOURCE_DIR) / "assets";
        for (const char* folder : {"settings", "templates", "anim", "audio", "fonts", "data", "shaders"})
            if (fs::exists(project / folder)) fs::create_directory_symlink(project / folder, assets_.path() / folder);
        fs::create_directories(assets_.path() / "scenes");
        write("scenes/boot.json", R"({"objects": [
            {"name": "Street", "tag": "street", "layer": "Terrain", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
            {"name": "Block", "layer": "Walls", "position": [2.5, 1.5, 2.5],
             "components": [{"type": "BoxCollider", "size": [3, 3, 3]}]},
            {"template": "templates/game_hud.json"},
            {"template": "templates/touch_controls.json"},
            {"template": "templates/player.json", "position": [0, 0.02, 0]},
            {"template": "templates/camera_rig.json"}]})");
        eng::registerEngineTypes();
        game::registerGameTypes();
        eng::setAssetRoot(assets_.path().string());
    }
    ~GameplayRun() {
        eng::setAssetRoot(savedRoot_);
        eng::inputState().reset();
        game::VX_INPUT_SYSTEM::VXInput::InputButtons = nullptr;
    }
    GameplayRun(const GameplayRun&) = delete;
    GameplayRun& operator=(const GameplayRun&) = delete;

    void write(const std::string& name, const std::string& text) const { std::ofstream(assets_.file(name)) << text; }
    std::string file(const std::string& name) const { return assets_.file(name); }

    // Runs `frames` frames of `dt` seconds on the script file; the trace's lines, one per frame.
    std::vector<std::string> run(const std::string& scriptPath, double dt, int frames, bool touch,
                                 const std::string& traceFields = "") {
        eng::AppOptions options;
        options.headless = true;
        options.touch = touch;
        options.dt = dt;
        options.frames = frames;
        options.scriptPath = scriptPath;
        options.tracePath = out_.file("trace.jsonl");
        options.traceFields = traceFields;
        options.prefsDir = out_.file("prefs");  // a fresh install
        EXPECT_EQ(eng::runHeadless(options), 0);
        return traceLines(eng::readFileText(options.tracePath).value_or(""));
    }

private:
    std::string savedRoot_ = eng::assetRoot();
    TempFolder assets_;
    TempFolder out_;
};

}  // namespace test
