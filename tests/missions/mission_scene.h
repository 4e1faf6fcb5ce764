#pragma once
// A small open-world fixture for the mission tests: a gameplay scene with a stand-in player, a row of
// levels (each with its start point and a hidden end point), an ad object, a gun trigger and the level
// controller; a "Hub" scene; a scene holding a GameHandler; and a fresh preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../platform/temp_folder.h"
#include "missions/metro_level_controller.h"
#include "missions/player_life.h"
#include "platform/core/log.h"
#include "platform/core/files.h"
#include "platform/core/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace test {

// Stands in for the player character: only its death matters here.
struct MissionPlayer : eng::Component, game::PlayerLife {
    bool dead = false;
    bool hasDied() const override { return dead; }
};

struct MissionSceneOptions {
    int levels = 4;
    int missionTargets = 2;
    int sceneLevelno = 2;              // the level number the scene file carries
    std::string moreComponents = "";  // extra component entries on the controller's object
};

class MissionScene {
    eng::LogCapture quiet_;  // keeps the scenes' trace lines off the test output
    std::string savedRoot_ = eng::assetRoot();
    TempFolder assets_, store_;

public:
    explicit MissionScene(const MissionSceneOptions& options = {}) {
        eng::resetClock();
        eng::registerType<MissionPlayer>("MissionPlayer").field<&MissionPlayer::dead>("dead");
        eng::prefs().open(store_.path().string());
        std::filesystem::create_directories(assets_.path() / "scenes");
        assets_.write("scenes/gameplay.json", gameplayScene(options));
        assets_.write("scenes/hub.json", R"({"objects": [{"name": "Hub"}]})");
        assets_.write("scenes/handler.json",
                      R"({"objects": [{"name": "Game Handler", "components": [{"type": "GameHandler"}]}]})");
        eng::setAssetRoot(assets_.path().string());
        scenes.setBuildList({{kGameplay, "Gameplay", "scenes/gameplay.json"},
                             {6, "Hub", "scenes/hub.json"},
                             {7, "Handler", "scenes/handler.json"}});
    }
    ~MissionScene() {
        eng::setAssetRoot(savedRoot_);
        eng::prefs().open(store_.path().string());  // drop what the test wrote
        eng::resetClock();
    }

    // Loads the gameplay scene and runs its first frame (the starts).
    void play() {
        ASSERT_TRUE(scenes.loadScene(kGameplay));
        world.tick(kFrame);
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) world.tick(kFrame);
    }
    game::Metro_LevelController& controller() const {
        game::Metro_LevelController* live = game::Metro_LevelController::Instance.get();
        EXPECT_NE(live, nullptr) << "no level controller";
        static game::Metro_LevelController standIn;
        return live ? *live : standIn;
    }
    eng::GameObject& object(const std::string& path) const {
        eng::GameObject* found = nullptr;
        for (const auto& o : world.objects())
            if (!o->removed() && pathOf(*o) == path) found = o.get();
        EXPECT_NE(found, nullptr) << path;
        return found ? *found : standIn_;
    }
    static std::string levelPath(int index) { return "Levels/Level" + std::to_string(index + 1); }

    static constexpr int kGameplay = 5;
    static constexpr double kFrame = 1.0 / 60;
    eng::World world;
    eng::SceneManager scenes{world};

private:
    // Inactive objects too (the world's own lookups see only active ones).
    static std::string pathOf(const eng::GameObject& o) {
        const eng::Transform* parent = o.transform().parent();
        return parent ? pathOf(parent->gameObject()) + "/" + o.name() : o.name();
    }
    static std::string ref(const std::string& path) { return R"({"path": ")" + path + R"("})"; }

    static std::string gameplayScene(const MissionSceneOptions& options) {
        std::string levels, entries;
        for (int i = 0; i < options.levels; ++i) {
            const std::string path = levelPath(i), x = std::to_string(100 * (i + 1));
            levels += std::string(i ? ", " : "") + R"({"name": "Level)" + std::to_string(i + 1) + R"(", "active": false, )" +
                      R"("position": [)" + x + R"(, 0, 0], "children": [)" +
                      R"({"name": "StartPoint", "position": [1, 0.5, 2], "rotation": [0, )" + std::to_string(30 * i) +
                      R"(, 0]}, {"name": "EndPoint", "active": false, "position": [0, 0, 40]}]})";
            entries += std::string(i ? ", " : "") + R"({"Level": )" + ref(path) + R"(, "endPoint": )" + ref(path + "/EndPoint") +
                       R"(, "missionTargets": )" + std::to_string(options.missionTargets) +
                       R"(, "PlayerPosition": )" + ref(path + "/StartPoint") + "}";
        }
        return R"({"objects": [)"
               R"({"name": "Player", "tag": "Player", "components": [{"type": "MissionPlayer"}]}, )"
               R"({"name": "Levels", "children": [)" +
               levels +
               R"(]}, {"name": "Ads", "active": false}, {"name": "Gun Trigger", "active": false}, )"
               R"({"name": "Level Controller", "components": [{"type": "Metro_LevelController", "Metro_Levelno": )" +
               std::to_string(options.sceneLevelno) + R"(, "player": "Player", "ADS_Object": "Ads", )"
               R"("gunTrigger": "Gun Trigger", "Metro_Levels": [)" +
               entries + "]}" + options.moreComponents + "]}]}";
    }

    static inline eng::GameObject standIn_;
};

}  // namespace test
