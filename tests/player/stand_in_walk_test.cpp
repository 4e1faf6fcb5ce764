// A scripted headless run of the stand-in player and the on-screen controls templates in a small test
// scene, checked through the trace: keys walk it forward, then a thumb on the joystick walks it right.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "platform/app/engine_types.h"
#include "platform/app/headless_runner.h"
#include "platform/core/files.h"
#include "platform/input/input.h"
#include "player/player_types.h"
#include "player/vx_input.h"

namespace {

struct TracedFrame {
    float x = 0, y = 0, z = 0;
    float moveVertical = 0, moveHorizontal = 0;
};

// The numbers that follow `key` in a trace line, separated by commas (empty when the key is missing).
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

// Reads the player's position and the hub's movement axes out of each trace line.
std::vector<TracedFrame> readTrace(const std::string& text) {
    std::vector<TracedFrame> frames;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto position = numbersAfter(line, "\"StandIn/Player\":{\"position\":[", 3);
        const auto vertical = numbersAfter(line, "\"VXInputSystem.MoveVertical\":", 1);
        const auto horizontal = numbersAfter(line, "\"VXInputSystem.MoveHorizontal\":", 1);
        if (position.empty() || vertical.empty() || horizontal.empty()) {
            ADD_FAILURE() << "unexpected trace line " << line;
            return frames;
        }
        frames.push_back({position[0], position[1], position[2], vertical[0], horizontal[0]});
    }
    return frames;
}

class StandInWalk : public testing::Test {
protected:
    StandInWalk() {
        namespace fs = std::filesystem;
        const fs::path project = fs::path(METRO_SOURCE_DIR) / "assets";
        fs::copy(project / "settings", assets_.path() / "settings", fs::copy_options::recursive);
        fs::copy(project / "templates", assets_.path() / "templates", fs::copy_options::recursive);
        fs::create_directories(assets_.path() / "scenes");
        // Scene 0 of the build list: flat ground, the stand-in and the controls.
        write("scenes/boot.json", R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
            {"template": "templates/stand_in_player.json", "position": [0, 0.05, 0]},
            {"template": "templates/touch_controls.json", "name": "Controls"}]})");
        eng::registerEngineTypes();
        game::registerPlayerTypes();
        eng::setAssetRoot(assets_.path().string());
    }
    ~StandInWalk() override {
        eng::setAssetRoot(savedRoot_);
        eng::inputState().reset();
        game::VX_INPUT_SYSTEM::VXInput::InputButtons = nullptr;
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(assets_.file(name)) << text;
    }

    std::string savedRoot_ = eng::assetRoot();
    test::TempFolder assets_;
    test::TempFolder out_;
};

TEST_F(StandInWalk, KeysAndTheJoystickMoveItThroughTheHub) {
    // Screen 1280 x 720 against the controls' 1920 x 1080 layout: the joystick's background spans
    // about (53..307, 53..307) pixels.
    write("walk.jsonl",
          "{\"frame\": 5, \"keyDown\": \"W\"}\n"
          "{\"frame\": 65, \"keyUp\": \"W\"}\n"
          "{\"frame\": 90, \"touchBegin\": 0, \"position\": [180, 180]}\n"
          "{\"frame\": 91, \"touchMove\": 0, \"position\": [300, 180]}\n"
          "{\"frame\": 150, \"touchEnd\": 0, \"position\": [300, 180]}\n");
    eng::AppOptions options;
    options.headless = true;
    options.frames = 170;
    options.scriptPath = assets_.file("walk.jsonl");
    options.tracePath = out_.file("trace.jsonl");
    options.traceFields = "StandIn/Player:position;Controls:VXInputSystem.MoveVertical,VXInputSystem.MoveHorizontal";
    ASSERT_EQ(eng::runHeadless(options), 0);

    const std::vector<TracedFrame> trace = readTrace(eng::readFileText(options.tracePath).value_or(""));
    ASSERT_EQ(trace.size(), 170u);
    const TracedFrame& start = trace[3];
    const TracedFrame& walked = trace[84];  // W released at frame 65, the key axis back at rest
    const TracedFrame& strafed = trace[160];
    EXPECT_EQ(trace[40].moveVertical, 1) << "W at rest joystick counts twice, clamped";
    EXPECT_GT(walked.z - start.z, 3) << "about a second at walking speed, forwards";
    EXPECT_NEAR(walked.x, start.x, 0.05f);
    EXPECT_GT(trace[120].moveHorizontal, 0.8f);
    EXPECT_NEAR(trace[120].moveVertical, 0, 0.02f) << "the thumb went down near the middle";
    EXPECT_GT(strafed.x - walked.x, 2.5f) << "the thumb on the joystick's right side walks it right";
    EXPECT_NEAR(strafed.z, walked.z, 0.05f);
    EXPECT_EQ(strafed.moveHorizontal, 0) << "the thumb lifted";
    EXPECT_NEAR(strafed.y, 0, 0.1f) << "it stays on the ground";
}

}  // namespace
