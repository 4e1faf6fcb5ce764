/*
 * Connects sources and listeners to the backend once per frame. onFrameStart() advances the source
 * clocks, and onRender() later takes the listener's pose, gathers voices from the active sources
 * and submits the full list. Sources and listeners are held as plain pointers, so they remove
 * themselves when destroyed and are detached when the system goes first. A listener pause and the
 * background state both freeze the clocks, but the first marks voices as paused while the second
 * pauses the device.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_clip_codec.h"
#include "platform/audio/audio_listener.h"
#include "platform/scene/object.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace eng {

namespace {

// In order of creation, so the last entry is the current system. When it is destroyed, the one
// created before it that still lives becomes current again.
std::vector<AudioSystem*>& liveSystems() {
    static std::vector<AudioSystem*> systems;
    return systems;
}

}  // namespace

AudioSystem::AudioSystem(AudioBackendKind kind) : backend_(makeAudioBackend(kind)) {
    liveSystems().push_back(this);
}

AudioSystem::~AudioSystem() {
    // A system may go before the world it was added to (declared after it, say).
    if (World* world = World::current()) world->removeSystem(*this);
    // Clears the back pointers so that component destructors do not call into a destroyed system.
    // Detaching leaves these lists untouched, which keeps the loops valid.
    for (AudioSource* s : sources_) s->detachFromSystem();
    for (AudioListener* l : listeners_) l->detachFromSystem();
    std::erase(liveSystems(), this);
}

AudioSystem* AudioSystem::current() { return liveSystems().empty() ? nullptr : liveSystems().back(); }

// Has no effect without a live system. Values are clamped, so 1.5 becomes 1.
void AudioSystem::setListenerVolume(float volume) {
    if (AudioSystem* s = current()) s->listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::listenerVolume() { return current() ? current()->listenerVolume_ : 1.0f; }

void AudioSystem::setPaused(bool paused) {
    if (AudioSystem* s = current()) s->paused_ = paused;
}

bool AudioSystem::paused() { return current() && current()->paused_; }

bool AudioSystem::render(std::span<int16_t> interleavedStereo, int frames) {
    return backend_->render(interleavedStereo, frames);
}

void AudioSystem::onFrameStart() {
    if (paused_ || inBackground_) return;
    // Unscaled time, so slowing or stopping game time does not slow the sounds' clocks.
    const float seconds = Time::unscaledDeltaTime();
    for (AudioSource* s : sources_) s->advance(seconds);
}

// The first enabled listener in order of registration wins; with none, the default pose is used.
// Call this once per frame: it stores the position for the next velocity, so a second call in the
// same frame would see no movement and report zero.
ListenerPose AudioSystem::listenerPose() {
    ListenerPose pose;
    const float seconds = Time::unscaledDeltaTime();
    for (AudioListener* l : listeners_) {
        if (!l->isActiveAndEnabled()) continue;
        pose.position = l->transform().position();
        pose.rotation = l->transform().rotation();
        if (hasLastListenerPosition_ && seconds > 0) pose.velocity = (pose.position - lastListenerPosition_) / seconds;
        lastListenerPosition_ = pose.position;
        hasLastListenerPosition_ = true;
        break;
    }
    return pose;
}

void AudioSystem::onRender() {
    const ListenerPose listener = listenerPose();
    const float seconds = Time::unscaledDeltaTime();
    // Clearing keeps the capacity, so a steady number of voices needs no new allocation.
    voices_.clear();
    for (AudioSource* s : sources_)
        if (s->isActiveAndEnabled()) s->collectVoices(listener, listenerVolume_, paused_, seconds, voices_);
    // Submitted while paused too: the backend releases voices missing from the list, and a paused
    // one must stay in it to resume where it was.
    backend_->submit(voices_);
}

void AudioSystem::onPause(bool paused) {
    inBackground_ = paused;
    backend_->setDevicePaused(paused);
}

void AudioSystem::addSource(AudioSource& source) { sources_.push_back(&source); }

void AudioSystem::removeSource(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::addListener(AudioListener& listener) { listeners_.push_back(&listener); }

void AudioSystem::removeListener(AudioListener& listener) { std::erase(listeners_, &listener); }

// The strings are the names that data uses for these types, fields and methods, so renaming one
// breaks data that refers to it. The clip field is read and written through the codec in
// audio_clip_codec.h, and points at the private member directly, which is why this function is a
// friend of AudioSource.
void registerAudioTypes() {
    registerEnum<AudioRolloff>("AudioRolloff",
                               {{"Logarithmic", AudioRolloff::Logarithmic}, {"Linear", AudioRolloff::Linear}});
    registerType<AudioSource>("AudioSource")
        .field<&AudioSource::clip_>("clip")
        .field<&AudioSource::volume>("volume")
        .field<&AudioSource::pitch>("pitch")
        .field<&AudioSource::loop>("loop")
        .field<&AudioSource::mute>("mute")
        .field<&AudioSource::playOnAwake>("playOnAwake")
        .field<&AudioSource::spatialBlend>("spatialBlend")
        .field<&AudioSource::minDistance>("minDistance")
        .field<&AudioSource::maxDistance>("maxDistance")
        .field<&AudioSource::rolloff>("rolloff")
        .field<&AudioSource::dopplerLevel>("dopplerLevel")
        .method<&AudioSource::play>("Play")
        .method<&AudioSource::stop>("Stop")
        .method<&AudioSource::pause>("Pause")
        .method<&AudioSource::unPause>("UnPause");
    registerType<AudioListener>("AudioListener");
}

}  // namespace eng
