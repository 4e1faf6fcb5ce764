#pragma once
// AudioManager: the sound manager. One copy lives for the whole run on a kept object (normally named
// "AudioManager") and plays named effects from its table on request, also through the message "play"
// with the sound's name. The effect volume lives in the preference store under "SoundVolume".
#include <string>
#include <string_view>
#include <vector>

#include "flow/debug_module.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

// One named effect of the table; its source is made on the manager's object at creation.
struct Sound {
    std::string name;
    eng::AudioClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    eng::Ref<eng::AudioSource> source;
};

class AudioManager : public eng::Component {
public:
    // The first sound manager created; empty once it is removed.
    static inline eng::Ref<AudioManager> instance;

    float SoundVolume = 1.0f;  // current effect volume 0..1
    eng::Asset<DebugModule> debugcustom;
    bool MuteUI = false;  // muted: the mute step sets 0 instead of 0.5
    std::vector<Sound> sounds;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    // Plays (or restarts) the first effect of that exact name; an unknown name plays nothing.
    void play(std::string_view name);
    // The settings slider: sets the manager's and its object's first source's volume and stores it.
    void SoundUIVolumeChange(float Volume);
    float GetSoundValue() const;
    void SaveSoundValue(float Volume);
    void SoundMuteUnmute();
    // Gives the effect named like the manager's own object the current SoundVolume.
    void SoundVol();

private:
    void setFirstSourceVolume(float volume);
};

}  // namespace game
