// The music player and the start volumes of both managers: kept across loads with one copy, the
// scene's track, the re-draw lock in real time, and the slider and stored volumes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "audio_flow_scene.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace {

using test::AudioFlowScene;

// Loads small scenes through AudioFlowScene and checks that the volume field, the AudioSource and
// the preference store agree for both the music and the sound manager. The parameterized cases
// fill the store first and load the main menu afterwards, since the start volumes are settled
// during that load. The remaining tests call SceneSounds(), the slider messages or the mute step
// on the loaded managers and read the same places again. Where playback position or the re-draw
// lock matters, run() moves time on between the steps.
struct StartVolumeCase {
    const char* label;
    // A plain function pointer, so the lambdas in the case list cannot capture anything.
    void (*store)();  // what the store holds before the first menu loads
    bool muted;       // MuteBG and MuteUI
    // Expected in the field, the source and the store alike once the menu has loaded.
    float music, sound;
};
// gtest finds this by argument-dependent lookup and names a failing case by its label instead of
// dumping the struct's bytes.
void PrintTo(const StartVolumeCase& c, std::ostream* os) { *os << c.label; }

class StartVolumes : public ::testing::TestWithParam<StartVolumeCase> {};

TEST_P(StartVolumes, StoredVolumesWinOverTheMuteSwitches) {
    const StartVolumeCase& c = GetParam();
    const std::string mute = c.muted ? "true" : "false";
    // Each fragment starts with a comma because it continues a JSON object that is already open.
    // The mute switches therefore reach the components as scene data, before any of their code
    // runs.
    AudioFlowScene game(R"(, "components": [{"type": "AudioSource"}, {"type": "BGMUSICScript", "MuteBG": )" + mute +
                            "}]",
                        R"(, "components": [{"type": "AudioManager", "MuteUI": )" + mute + "}]");
    // The store has to be filled before the load, because the expectations are read straight after
    // it with no frame in between.
    c.store();
    ASSERT_TRUE(game.scenes.loadScene(test::kMainMenu));

    EXPECT_FLOAT_EQ(game.music().BGVolume, c.music);
    EXPECT_FLOAT_EQ(game.musicSource().volume, c.music);
    // The -1 default tells a missing key from a stored 0. A fresh install must come out as 0.3
    // here, which shows that the load also writes the start volume to the store.
    EXPECT_FLOAT_EQ(eng::prefs().getFloat("MusicVolume", -1), c.music);
    EXPECT_FLOAT_EQ(game.sounds().SoundVolume, c.sound);
    EXPECT_FLOAT_EQ(game.sounds().getComponent<eng::AudioSource>()->volume, c.sound);
    EXPECT_FLOAT_EQ(eng::prefs().getFloat("SoundVolume", -1), c.sound);
    EXPECT_TRUE(game.musicSource().isPlaying());
    EXPECT_EQ(game.musicSource().clip()->name(), "audio/music_menu.wav");
}

INSTANTIATE_TEST_SUITE_P(
    MusicAndSound, StartVolumes,
    ::testing::Values(StartVolumeCase{"fresh install", [] {}, false, 0.3f, 0.7f},
                      StartVolumeCase{"fresh install, muted", [] {}, true, 0.3f, 0.7f},
                      StartVolumeCase{"stored volumes",
                                      [] {
                                          eng::prefs().setFloat("MusicVolume", 0.8f);
                                          eng::prefs().setFloat("SoundVolume", 0.2f);
                                      },
                                      false, 0.8f, 0.2f},
                      StartVolumeCase{"stored silence",
                                      [] {
                                          // Zero is a real stored volume and must not be taken for
                                          // a missing one, which would bring back 0.3 and 0.7.
                                          eng::prefs().setFloat("MusicVolume", 0);
                                          eng::prefs().setFloat("SoundVolume", 0);
                                      },
                                      false, 0, 0},
                      StartVolumeCase{"stored as text",
                                      [] {
                                          // Both keys hold the wrong type. Neither counts as a
                                          // stored float, so the int 1 does not turn into a volume
                                          // of 1.0 and the defaults 0.3 and 0.7 apply.
                                          eng::prefs().setString("MusicVolume", "loud");
                                          eng::prefs().setInt("SoundVolume", 1);
                                      },
                                      false, 0.3f, 0.7f}));

TEST(MusicAndSound, SecondMenuLoadRemovesTheNewCopiesAndTheTrackRunsOn) {
    AudioFlowScene game;
    ASSERT_TRUE(game.scenes.loadScene(test::kMainMenu));
    game.run(1.0);
    // The address is kept so that the check after the reload can tell the surviving first copy
    // from a new one that took its place.
    game::BGMUSICScript* kept = &game.music();
    const float before = game.musicSource().time();
    // Without real progress on the track, the comparison at the end could not tell a restart from
    // a track that ran on.
    ASSERT_GT(before, 0.5f);

    // Capturing starts after the first load, so it covers the two later loads and their frames,
    // where removing the duplicates must not log a warning or an error.
    eng::LogCapture log;
    ASSERT_TRUE(game.scenes.loadScene(test::kGameplay));
    game.run(0.5);
    ASSERT_TRUE(game.scenes.loadScene(test::kMainMenu));
    // Counted before any frame runs, so the extra copies must be gone by the time loadScene()
    // returns.
    EXPECT_EQ(game.count<game::BGMUSICScript>(), 1u);
    EXPECT_EQ(game.count<game::AudioManager>(), 1u);
    EXPECT_EQ(game.count<eng::AudioSource>(), 4u);  // the music and the three effects of the kept managers
    game.music().SceneSounds();                     // what the main menu does at start
    game.run(0.5);

    EXPECT_EQ(&game.music(), kept);
    EXPECT_TRUE(game.musicSource().isPlaying());
    EXPECT_EQ(game.musicSource().clip()->name(), "audio/music_menu.wav");
    // The two runs of 0.5 s add about 1.0 s, and 0.9 leaves some slack. From a start near 1.0 the
    // track should stand near 2.0; one restarted by the second menu load would be near 0.5.
    EXPECT_GT(game.musicSource().time(), before + 0.9f);  // not restarted
    EXPECT_EQ(log.count(eng::LogLevel::Error) + log.count(eng::LogLevel::Warning), 0);
}

TEST(MusicAndSound, EachSceneGetsItsTrack) {
    AudioFlowScene game;
    ASSERT_TRUE(game.scenes.loadScene(test::kMainMenu));
    const struct {
        int scene;
        const char* track;
    } steps[] = {{test::kGameplay, "audio/music_gameplay.wav"}, {test::kMainMenu, "audio/music_menu.wav"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.track);
        // Longer than the 2 s lock, so a draw from the step before cannot hold back this one.
        game.run(3.0);
        ASSERT_TRUE(game.scenes.loadScene(step.scene));
        game.music().SceneSounds();
        EXPECT_EQ(game.musicSource().clip()->name(), step.track);
        EXPECT_TRUE(game.musicSource().isPlaying());
    }
}

TEST(MusicAndSound, AnEndedTrackIsRedrawnAtMostOnceInTwoRealSeconds) {
    AudioFlowScene game;
    ASSERT_TRUE(game.scenes.loadScene(test::kMainMenu));
    game.run(2.5);
    // check is 1 while a draw is allowed and 2 while the lock holds; 2.5 s of frames is enough for
    // the lock from the load to run out.
    ASSERT_EQ(game.music().check, 1);  // the draws at start locked re-drawing for 2 s
    eng::AudioSource& source = game.musicSource();
    // A looping source would never end. With 0.01 s left to play, the 0.1 s run carries it past
    // the end of the clip.
    source.loop = false;
    source.setTime(source.clip()->length() - 0.01f);
    game.run(0.1);
    ASSERT_FALSE(source.isPlaying());

    // A track outside the lists shows whether a draw happened.
    const std::vector<int16_t> samples(22050);
    const eng::AudioClipRef marker = eng::AudioClip::fromSamples("marker", 1, 22050, samples);
    game.music()._MenuMusic = marker;
    // With check at 1 this call draws again, so the marker is replaced by a track from the list
    // and the lock starts anew.
    game.music().SceneSounds();
    EXPECT_EQ(game.music()._MenuMusic->name(), "audio/music_menu.wav");
    EXPECT_EQ(source.clip()->name(), "audio/music_menu.wav");
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(game.music().check, 2);

    // Stopping first means that the source can be playing below only because SceneSounds() started
    // it again.
    game.music().StopMusic();
    game.music()._MenuMusic = marker;
    // Only 1.0 s of the 2 s lock has passed, so the next call falls inside it.
    game.run(1.0);
    game.music().SceneSounds();
    EXPECT_EQ(game.music()._MenuMusic, marker);  // locked: played again without a draw
    EXPECT_EQ(source.clip(), marker);
    EXPECT_TRUE(source.isPlaying());

    // The 1.1 s that follow bring the total since the draw to 2.1 s. On scaled time the lock would
    // stand still here and check would stay at 2.
    eng::Time::setTimeScale(0);  // the lock runs on real time
    game.run(1.1);
    EXPECT_EQ(game.music().check, 1);
}

TEST(MusicAndSound, SlidersSetTheSourceAndStoreTheVolume) {
    AudioFlowScene game;
    ASSERT_TRUE(game.scenes.loadScene(test::kMainMenu));
    // The settings sliders call these by name with their value.
    game.world.find("BGMUSIC")->sendMessage("SoundBGVolumeChange", 0.8f);
    game.world.find("AudioManager")->sendMessage("SoundUIVolumeChange", 0.25f);

    EXPECT_FLOAT_EQ(game.music().BGVolume, 0.8f);
    EXPECT_FLOAT_EQ(game.musicSource().volume, 0.8f);
    EXPECT_FLOAT_EQ(eng::prefs().getFloat("MusicVolume"), 0.8f);
    EXPECT_FLOAT_EQ(game.sounds().SoundVolume, 0.25f);
    EXPECT_FLOAT_EQ(game.sounds().getComponent<eng::AudioSource>()->volume, 0.25f);
    EXPECT_FLOAT_EQ(eng::prefs().getFloat("SoundVolume"), 0.25f);
    // at() throws if there are fewer than three effects, so a shorter list fails the test instead
    // of reading past its end.
    EXPECT_FLOAT_EQ(game.sounds().sounds.at(2).source->volume, 1.0f);  // other effects keep their own

    // Muting after the slider has moved makes field and source differ: BGVolume drops to 0, while
    // the 0.8 stays in the store.
    game.music().MuteBG = true;
    game.music().BGSoundMuteUnmute();
    EXPECT_FLOAT_EQ(game.music().BGVolume, 0);
    EXPECT_FLOAT_EQ(game.musicSource().volume, 0.8f);  // the mute step leaves the source alone
    EXPECT_FLOAT_EQ(eng::prefs().getFloat("MusicVolume"), 0.8f);
}

TEST(MusicAndSound, AnEmptyTrackListIsReportedOnceAndPlaysNothing) {
    // Created before the scene, so that a report made during setup or loading is counted too.
    eng::LogCapture log;
    AudioFlowScene game(R"(, "components": [{"type": "AudioSource"}, {"type": "BGMUSICScript", "MenuMusic": []}])");
    ASSERT_TRUE(game.scenes.loadScene(test::kMainMenu));
    // A second request for a track on top of the load; the count of 1 below shows that it does not
    // repeat the report.
    game.music().SceneSounds();
    game.run(0.5);
    EXPECT_EQ(log.countContaining("MenuMusic holds no track"), 1);
    EXPECT_FALSE(game.musicSource().isPlaying());
}

}  // namespace
