// Footsteps: the ground's tag picks the entries of the footstep list; each matching entry plays one of
// its clips as a one-shot on the character's audio source.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "locomotion_scene.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"

namespace {

using test::LocomotionScene;

struct FootstepCase {
    const char* name;
    std::vector<std::pair<std::string, std::vector<std::string>>> entries;  // surface tag, clip names
    std::vector<std::string> played;
    bool timerReset;
};
void PrintTo(const FootstepCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> soundingClips(eng::AudioSource& source) {
    std::vector<eng::Voice> voices;
    source.collectVoices({}, 1, false, 1.0f / 60, voices);
    std::vector<std::string> names;
    for (const eng::Voice& v : voices) names.push_back(v.clip->name());
    return names;
}

class LocomotionFootsteps : public testing::TestWithParam<FootstepCase> {};

TEST_P(LocomotionFootsteps, EveryEntryForTheGroundsTagPlaysOneOfItsClips) {
    const FootstepCase& c = GetParam();
    LocomotionScene s;
    s.world.find("Floor")->setTag("street");
    for (const auto& [tag, clips] : c.entries) {
        game::FootstepAudios entry{tag, {}};
        for (const std::string& clip : clips) entry.AudioClips.push_back(eng::AudioClip::silent(clip));
        s.controller->FootstepAudioClips.push_back(entry);
    }
    s.frame();
    LocomotionScene::move(0, 1);
    // The first step falls due after MaxFootstepTime at the blended walking speed (about a second).
    bool reset = false;
    float last = 0;
    for (int frame = 0; frame < 180 && !reset; ++frame) {
        s.frame();
        reset = s.controller->currentFootstepTime < last;
        last = s.controller->currentFootstepTime;
    }
    EXPECT_EQ(reset, c.timerReset);
    EXPECT_EQ(soundingClips(*s.audio), c.played);
    if (!c.timerReset) {
        EXPECT_GE(s.controller->currentFootstepTime, s.controller->MaxFootstepTime);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LocomotionFootsteps,
    testing::Values(FootstepCase{"TwoEntriesForTheTagPlayTwo", {{"street", {"a"}}, {"street", {"b"}}}, {"a", "b"}, true},
                    FootstepCase{"OnlyTheGroundsTagPlays", {{"grass", {"a"}}, {"street", {"b"}}}, {"b"}, true},
                    FootstepCase{"NoMatchKeepsTheTimerUp", {{"grass", {"a"}}}, {}, false},
                    FootstepCase{"EmptyClipListPlaysNothing", {{"street", {}}}, {}, true}),
    [](const testing::TestParamInfo<FootstepCase>& info) { return std::string(info.param.name); });

TEST(LocomotionFootstepTiming, AStepFallsDueEveryIntervalOfBlendedWalking) {
    LocomotionScene s;
    s.world.find("Floor")->setTag("street");
    s.controller->FootstepAudioClips.push_back({"street", {eng::AudioClip::silent("step")}});
    s.frame();
    LocomotionScene::move(0, 1);
    s.run(6);
    // Walking blends to 0.5, so the timer fills at half speed: a step every 2 x 0.45 s.
    const auto played = soundingClips(*s.audio).size();
    EXPECT_GE(played, 5u);
    EXPECT_LE(played, 7u);
    LocomotionScene::move(0, 0);
    s.run(1);
    EXPECT_EQ(s.controller->currentFootstepTime, 0) << "standing still restarts the timer";
}

}  // namespace
