#pragma once
// A small game for the music player and sound manager tests: the project's own music and sound
// templates and sounds, a main menu and a gameplay scene, the null audio backend and a fresh store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "flow/audio_manager.h"
#include "flow/bg_music_script.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/files.h"
#include "platform/core/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace test {

inline constexpr int kMainMenu = 1;
inline constexpr int kGameplay = 5;

class AudioFlowScene {
    std::string savedRoot_ = eng::assetRoot();
    TempFolder assets_, store_;

public:
    // The overrides are extra keys of the main menu's music player and sound manager entries.
    explicit AudioFlowScene(const std::string& musicOverrides = "", const std::string& soundOverrides = "") {
        eng::resetClock();
        eng::registerAudioTypes();
        world.addSystem(audio);
        eng::prefs().open(store_.path().string());
        namespace fs = std::filesystem;
        const fs::path project = fs::path(METRO_SOURCE_DIR) / "assets";
        fs::copy(project / "templates", assets_.path() / "templates", fs::copy_options::recursive);
        fs::copy(project / "audio", assets_.path() / "audio", fs::copy_options::recursive);
        fs::create_directories(assets_.path() / "scenes");
        assets_.write("scenes/main_menu.json",
                      R"({"objects": [{"template": "templates/music_player.json")" + musicOverrides +
                          R"(}, {"template": "templates/sound_manager.json")" + soundOverrides + "}]}");
        assets_.write("scenes/gameplay.json", R"({"objects": [{"name": "Level"}]})");
        eng::setAssetRoot(assets_.path().string());
        scenes.setBuildList({{kMainMenu, "MainMenu", "scenes/main_menu.json"},
                             {kGameplay, "Gameplay", "scenes/gameplay.json"}});
    }
    ~AudioFlowScene() {
        eng::setAssetRoot(savedRoot_);
        eng::prefs().open(store_.path().string());  // drop what the test wrote
        eng::resetClock();
    }

    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) world.tick(kFrame);
    }
    game::BGMUSICScript& music() const { return *game::BGMUSICScript::Instance.get(); }
    game::AudioManager& sounds() const { return *game::AudioManager::instance.get(); }
    eng::AudioSource& musicSource() const { return *music().getComponent<eng::AudioSource>(); }
    template <class T>
    std::size_t count() const {
        std::vector<T*> found;
        world.findObjectsOfType(found);
        return found.size();
    }

    static constexpr double kFrame = 1.0 / 60;
    // Members go in reverse order: the scenes and the world before the audio system and the folders.
    eng::AudioSystem audio{eng::AudioBackendKind::Null};
    eng::World world;
    eng::SceneManager scenes{world};
};

}  // namespace test
