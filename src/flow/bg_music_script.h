#pragma once
// BGMUSICScript: the music player. One copy lives for the whole run on a kept object with one audio
// source; it draws a menu track and a gameplay track and plays whichever suits the active scene. The
// volume lives in the preference store under "MusicVolume" and follows the settings slider.
#include <string>
#include <vector>

#include "flow/debug_module.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace eng {
class AudioSource;
}

namespace game {

class BGMUSICScript : public eng::Component {
public:
    // The first music player created; empty once it is removed.
    static inline eng::Ref<BGMUSICScript> Instance;

    float BGVolume = 0;  // current music volume 0..1
    eng::Asset<DebugModule> debugcustom;
    bool MuteBG = false;  // muted: the mute step sets 0 instead of 0.5
    std::vector<eng::AudioClipRef> GameplayeMusic;
    std::vector<eng::AudioClipRef> MenuMusic;
    eng::AudioClipRef _GameMusic, _MenuMusic;  // the tracks currently drawn
    std::string gameplaySceneName;             // the scene that counts as gameplay
    std::string menuSceneName;
    int check = 1;  // 1: a re-draw is allowed; 2: blocked until ResetCheck ends

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    // Puts the active scene's track on the source and starts it unless it already plays; a stopped
    // source first gets freshly drawn tracks (at most once per 2 s).
    void SceneSounds();
    // Draws new tracks, applies the stored volume and restarts through SceneSounds.
    void Shuffle();
    void StopMusic();
    // The settings slider: sets the player's and the source's volume and stores it.
    void SoundBGVolumeChange(float Volume);
    float GetMusicValue() const;
    void SaveMusicValue(float Volume);
    void BGSoundMuteUnmute();
    void Unmute();
    // Lifts the re-draw lock after 2 s of real time.
    void ResetCheck();

private:
    eng::Sequence unlockRedraw();
    bool isGameplayScene() const;

    eng::Ref<eng::AudioSource> source_;
};

}  // namespace game
