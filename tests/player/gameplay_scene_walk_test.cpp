// A scripted headless run of the gameplay templates (HUD, on-screen controls, player, camera rig) on a small
// scene: the player walks around a block with the keys, and the walk closes its square at 30 and at 60
// frames per second alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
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

namespace {

// The numbers after `key` in a trace line, or none when the key is missing.
std::vector<float> numbersAfter(const std::string& line, const std::string& key, int count) {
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

std::vector<eng::Vec3> playerPath(const std::string& trace) {
    std::vector<eng::Vec3> path;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto p = numbersAfter(line, "\"players\":[[", 3);
        if (p.size() != 3) {
            ADD_FAILURE() << "unexpected trace line " << line;
            break;
        }
        path.push_back({p[0], p[1], p[2]});
    }
    return path;
}

constexpr const char* kLegKeys[] = {"W", "D", "S", "A"};
constexpr double kLegSeconds = 3;
constexpr double kSettleSeconds = 1;  // before the first key and after the last

struct FrameRate {
    const char* name;
    double dt;
};
void PrintTo(const FrameRate& f, std::ostream* os) { *os << f.name; }

class WalkAroundABlock : public testing::TestWithParam<FrameRate> {
protected:
    WalkAroundABlock() {
        namespace fs = std::filesystem;
        const fs::path project = fs::path(METRO_SOURCE_DIR) / "assets";
        for (const char* folder : {"settings", "templates", "anim", "audio", "fonts", "data", "shaders"})
            if (fs::exists(project / folder)) fs::create_directory_symlink(project / folder, assets_.path() / folder);
        fs::create_directories(assets_.path() / "scenes");
        // Scene 0 of the build list: a street with a 3 m block in the middle of the square the walk draws.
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
    ~WalkAroundABlock() override {
        eng::setAssetRoot(savedRoot_);
        eng::inputState().reset();
        game::VX_INPUT_SYSTEM::VXInput::InputButtons = nullptr;
    }
    void write(const std::string& name, const std::string& text) const { std::ofstream(assets_.file(name)) << text; }

    // Runs the walk at this frame time; the player's position after every frame.
    std::vector<eng::Vec3> walk(double dt) {
        const auto frameAt = [dt](double seconds) { return 1 + static_cast<int>(seconds / dt + 0.5); };
        std::string script;
        for (int leg = 0; leg < 4; ++leg) {
            const double from = kSettleSeconds + leg * kLegSeconds;
            const std::string key = std::string("\"") + kLegKeys[leg] + "\"}\n";
            script += "{\"frame\": " + std::to_string(frameAt(from)) + ", \"keyDown\": " + key;
            script += "{\"frame\": " + std::to_string(frameAt(from + kLegSeconds)) + ", \"keyUp\": " + key;
        }
        write("walk.jsonl", script);
        eng::AppOptions options;
        options.headless = true;
        options.dt = dt;
        options.frames = frameAt(2 * kSettleSeconds + 4 * kLegSeconds);
        options.scriptPath = assets_.file("walk.jsonl");
        options.tracePath = out_.file("trace.jsonl");
        options.prefsDir = out_.file("prefs");  // a fresh install
        EXPECT_EQ(eng::runHeadless(options), 0);
        return playerPath(eng::readFileText(options.tracePath).value_or(""));
    }

    std::string savedRoot_ = eng::assetRoot();
    test::TempFolder assets_;
    test::TempFolder out_;
};

TEST_P(WalkAroundABlock, ClosesTheSquareOnTheGround) {
    const double dt = GetParam().dt;
    const std::vector<eng::Vec3> path = walk(dt);
    ASSERT_GT(path.size(), 10u);
    const auto at = [&](double seconds) {
        return path[std::min(path.size() - 1, static_cast<std::size_t>(seconds / dt))];
    };
    const eng::Vec3 start = at(kSettleSeconds * 0.5);
    const eng::Vec3 firstCorner = at(kSettleSeconds + kLegSeconds);
    const eng::Vec3 end = path.back();
    // A walk of 3 s along +Z first (the camera looks along +Z) at walking pace, then the square's other sides.
    EXPECT_GT(firstCorner.z - start.z, 3.5f);
    EXPECT_LT(firstCorner.z - start.z, 5.0f);
    EXPECT_LT(std::abs(firstCorner.x - start.x), 0.5f);
    EXPECT_LT(eng::distance(end, start), 0.4f) << "ended at " << end.x << ", " << end.z;
    for (const eng::Vec3& p : path) {
        ASSERT_NEAR(p.y, 0, 0.1f) << "it stays on the street";
        ASSERT_FALSE(p.x > 0.75f && p.x < 4.25f && p.z > 0.75f && p.z < 4.25f) << "it never walks into the block";
    }
}

INSTANTIATE_TEST_SUITE_P(Player, WalkAroundABlock,
                         testing::Values(FrameRate{"30 fps", 1.0 / 30}, FrameRate{"60 fps", 1.0 / 60}));

}  // namespace
