// The sound manager's "play" message and the button component that sends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_flow_scene.h"
#include "flow/ui_sounds.h"
#include "platform/core/log.h"

namespace {

using test::AudioFlowScene;

// Walks the sounds in the manager's order, so comparing the result with an expected list also
// proves that nothing else is playing. Every sound must already have its source.
std::vector<std::string> playingEffects(const game::AudioManager& manager) {
    std::vector<std::string> playing;
    for (const game::Sound& sound : manager.sounds)
        if (sound.source->isPlaying()) playing.push_back(sound.source->clip()->name());
    return playing;
}

// The message goes through the object's sendMessage rather than a direct call, so the lookup of
// "play" by name is tested along with the effect. The match is case-sensitive: "Click" starts
// audio/click.wav, "click" starts nothing.
TEST(SoundManager, PlayMessagePlaysTheEffectOfThatExactName) {
    AudioFlowScene game;
    ASSERT_TRUE(game.scenes.loadScene(test::kMainMenu));
    const struct {
        const char* name;
        std::vector<std::string> plays;
    } cases[] = {
        {"Click", {"audio/click.wav"}},
        {"LevelCompleteSound", {"audio/level_complete.wav"}},
        {"LevelFailSound", {"audio/level_fail.wav"}},
        {"click", {}},
        {"Explosion", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Silences what the previous case started, which could otherwise still be playing and show
        // up in this case's list.
        for (game::Sound& sound : game.sounds().sounds) sound.source->stop();
        eng::LogCapture log;
        game.world.find("AudioManager")->sendMessage("play", std::string(c.name));
        EXPECT_EQ(playingEffects(game.sounds()), c.plays);
        EXPECT_TRUE(log.lines().empty());  // an unknown name reports nothing
    }
}

// A second of play moves the clip on, so a time of 0 afterwards can only come from the restart.
// The checks read index 2 and so rely on the scene listing LevelFailSound third.
TEST(SoundManager, PlayingAgainRestartsTheEffect) {
    AudioFlowScene game;
    ASSERT_TRUE(game.scenes.loadScene(test::kMainMenu));
    game.sounds().play("LevelFailSound");
    game.run(1.0);
    game.sounds().play("LevelFailSound");
    EXPECT_FLOAT_EQ(game.sounds().sounds.at(2).source->time(), 0);
    EXPECT_TRUE(game.sounds().sounds.at(2).source->isPlaying());
}

TEST(SoundManager, ButtonSoundReachesTheManagerByNameAndLogsTheSound) {
    AudioFlowScene game;
    ASSERT_TRUE(game.scenes.loadScene(test::kMainMenu));
    auto* button = game.world.createObject("PlayButton").addComponent<game::UISounds>();
    // Opened after the scene has loaded, so the count of one line below covers the button press
    // alone.
    eng::LogCapture log;
    button->gameObject().sendMessage("PlayUISound", std::string("Click"));  // the button's click callback
    EXPECT_EQ(playingEffects(game.sounds()), std::vector<std::string>{"audio/click.wav"});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Click");
}

// Loads the gameplay scene because it must bring no "AudioManager" of its own, or the first case
// would find one. The fixture is rebuilt for each case, so the object made for one is gone in the
// next.
TEST(SoundManager, ButtonSoundWithoutAManagerLogsOneError) {
    const struct {
        const char* label;
        bool namedObject;  // an object named "AudioManager" with nothing that receives "play"
    } cases[] = {{"no such object", false}, {"no receiver", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AudioFlowScene game;
        ASSERT_TRUE(game.scenes.loadScene(test::kGameplay));
        auto* button = game.world.createObject("PlayButton").addComponent<game::UISounds>();
        // With this object the lookup by name succeeds and the message then finds no taker, a
        // different way to fail that must give the same single error.
        if (c.namedObject) game.world.createObject("AudioManager");
        eng::LogCapture log;
        button->PlayUISound("Click");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Error);
    }
}

}  // namespace
