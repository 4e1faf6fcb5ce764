#pragma once
// The audio engine system: advances every source with real time at the start of each frame (frozen
// while the listener is paused or the game is in the background) and hands the backend what should be
// heard after the frame's movement. Add one to the world; components find it through current().
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine_system.h"

namespace eng {

class AudioListener;

class AudioSystem final : public EngineSystem {
public:
    // The device backend falls back to the null backend (one log line) when there is no sound device.
    explicit AudioSystem(AudioBackendKind kind = AudioBackendKind::Device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The most recently created system that is still alive.
    static AudioSystem* current();

    AudioBackendKind backendKind() const { return backend_->kind(); }

    // The listener's master volume (0..1) and pause, for the whole game.
    static void setListenerVolume(float volume);
    static float listenerVolume();
    static void setPaused(bool paused);
    static bool paused();

    // Loopback backend only: mixes `frames` stereo frames of what is heard now; false on other backends.
    bool render(std::span<int16_t> interleavedStereo, int frames);

    void onFrameStart() override;
    void onRender() override;
    void onPause(bool paused) override;

    // --- For the audio components ---
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

private:
    ListenerPose listenerPose();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<Voice> voices_;  // reused every frame
    float listenerVolume_ = 1;
    bool paused_ = false;
    bool inBackground_ = false;
    Vec3 lastListenerPosition_{};
    bool hasLastListenerPosition_ = false;
};

// Registers AudioSource and AudioListener with the engine.
void registerAudioTypes();

}  // namespace eng
