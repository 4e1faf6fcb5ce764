/*
 * Keeps a single manager alive across scene loads and gives each entry of its sound table an audio
 * source. awake makes those sources, so play has nothing to start before it has run. SoundVolume
 * is the shared state: onEnable loads it from the stored preference, and the slider changes both.
 * It is applied only to the object's first source and to the effect named like the object.
 */
#include "flow/audio_manager.h"

#include <algorithm>

#include "flow/volume_prefs.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace game {

namespace {

Sound* findSound(std::vector<Sound>& sounds, std::string_view name) {
    const auto it = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; });
    return it == sounds.end() ? nullptr : &*it;
}

}  // namespace

void AudioManager::awake() {
    // A copy brought by a later scene load removes itself before it makes any source.
    if (AudioManager* kept = instance.get(); kept && kept != this) {
        gameObject().world()->destroy(gameObject());
        return;
    }
    instance = this;
    gameObject().world()->keepAcrossLoads(gameObject());
    for (Sound& sound : sounds) {
        auto* source = gameObject().addComponent<eng::AudioSource>();
        source->playOnAwake = false;  // effects sound only when asked for
        source->setClip(sound.clip);
        source->volume = sound.volume;
        source->loop = sound.loop;
        sound.source = source;
    }
}

// Order matters: the mute step's value goes to the own-named effect first, then the stored
// preference replaces it in SoundVolume and goes to the first source.
void AudioManager::onEnable() {
    SoundMuteUnmute();
    SoundVol();
    SoundVolume = GetSoundValue();
    setFirstSourceVolume(SoundVolume);
    SaveSoundValue(SoundVolume);
}

void AudioManager::onDestroy() {
    // A duplicate that removed itself also ends here; comparing handles keeps it from clearing the
    // reference to the kept manager.
    if (instance.handle() == handle()) instance.reset();
}

void AudioManager::play(std::string_view name) {
    Sound* sound = findSound(sounds, name);
    if (!sound) return;
    SoundVol();
    if (eng::AudioSource* source = sound->source.get()) source->play();
}

void AudioManager::SoundUIVolumeChange(float Volume) {
    SoundVolume = Volume;
    setFirstSourceVolume(Volume);
    SaveSoundValue(Volume);
}

float AudioManager::GetSoundValue() const { return storedSoundVolume(); }

void AudioManager::SaveSoundValue(float Volume) { storeSoundVolume(Volume); }

void AudioManager::SoundMuteUnmute() { SoundVolume = MuteUI ? 0 : kUnmutedVolume; }

void AudioManager::SoundVol() {
    if (Sound* own = findSound(sounds, gameObject().name()))
        if (eng::AudioSource* source = own->source.get()) source->volume = SoundVolume;
}

void AudioManager::setFirstSourceVolume(float volume) {
    if (auto* first = getComponent<eng::AudioSource>()) first->volume = volume;
}

}  // namespace game
