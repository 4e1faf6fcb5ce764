// The scripted run through level 1 (assets/scripts/level1_run.jsonl), headless on the shipped city: from a
// fresh install the player punches twice, picks the rifle off the counter and takes it in hand, breaks the
// level's props, which reveals the end point, and walks in there, which leads through the loading screen
// to the gun shop.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "flow/loading_handler.h"
#include "flow/mode_selection_manager.h"
#include "game_types.h"
#include "platform/app/engine_types.h"
#include "platform/app/headless_runner.h"
#include "platform/core/files.h"
#include "platform/input/input.h"
#include "player/vx_input.h"

namespace game {
namespace {

constexpr int kFrames = 1800;  // 30 s of play at 60 frames a second

bool has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

// The first frame whose trace line carries `text`, or 0.
int firstFrameWith(const std::vector<std::string>& trace, const std::string& text) {
    for (std::size_t i = 0; i < trace.size(); ++i)
        if (has(trace[i], text)) return static_cast<int>(i) + 1;
    return 0;
}

TEST(LevelOneRun, PunchesTakesTheRifleBreaksThePropsAndReachesTheGunShop) {
    test::TempFolder out;
    const std::string savedRoot = eng::assetRoot();
    ModeSelectionManager::modeno = 0;
    eng::registerEngineTypes();
    registerGameTypes();
    eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
    eng::AppOptions options;
    options.headless = true;
    options.frames = kFrames;
    options.scene = "5";
    options.scriptPath = METRO_SOURCE_DIR "/assets/scripts/level1_run.jsonl";
    options.tracePath = out.file("trace.jsonl");
    options.prefsDir = out.file("prefs");  // a fresh install: level 1 is live
    const int status = eng::runHeadless(options);
    eng::setAssetRoot(savedRoot);
    eng::inputState().reset();
    VX_INPUT_SYSTEM::VXInput::InputButtons = nullptr;
    LoadingHandler::Levelindex = 1;
    LoadingHandler::isgameplay = false;
    ASSERT_EQ(status, 0);

    std::vector<std::string> trace;
    std::istringstream in(eng::readFileText(options.tracePath).value_or(""));
    for (std::string line; std::getline(in, line);) trace.push_back(line);
    ASSERT_EQ(static_cast<int>(trace.size()), kFrames);
    ASSERT_TRUE(has(trace.front(), "\"scene\":\"Gameplay\""));

    const int punched = firstFrameWith(trace, "\"ThirdPersonController.IsAttacking\":true");
    const int armed = firstFrameWith(trace, "\"ThirdPersonController.WeaponID\":1");
    const int allBroken = firstFrameWith(trace, "\"Metro_LevelController.countDestroies\":3");
    const int revealed = firstFrameWith(trace, "\"Open World/Levels/Level1/EndPoint\":{\"active\":true}");
    const int loading = firstFrameWith(trace, "\"scene\":\"LoadingScene\"");
    const int shop = firstFrameWith(trace, "\"scene\":\"GunShop\"");
    EXPECT_GT(punched, 0) << "the unarmed shot button punches";
    EXPECT_GT(armed, punched) << "the rifle, picked up, is in hand";
    EXPECT_GT(allBroken, armed) << "all three props of the level are broken";
    EXPECT_FALSE(has(trace[static_cast<std::size_t>(allBroken) - 2], "\"active\":true")) << "hidden before";
    EXPECT_EQ(revealed, allBroken) << "the last break reveals the end point";
    EXPECT_GT(loading, revealed) << "walking in fades to the loading screen";
    EXPECT_GT(shop, loading) << "which opens the gun shop";
    EXPECT_TRUE(has(trace.back(), "\"scene\":\"GunShop\""));
}

}  // namespace
}  // namespace game
