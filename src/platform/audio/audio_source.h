#pragma once
// AudioSource: plays a clip (and any number of one-shots) from a scene object, in 2D or positioned in
// 3D from the object's transform. What the game sees (playing, time, volume) is this component's own
// state, advanced by the audio system with real time; the backend only makes it heard.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/math/quat.h"
#include "platform/scene/component.h"

namespace eng {

class AudioClip;
class AudioSystem;

// How a positioned sound fades with distance between minDistance and maxDistance.
enum class AudioRolloff {
    Logarithmic,  // minDistance / distance: loud up close, a long quiet tail (stops fading at maxDistance)
    Linear,       // full volume at minDistance down to silence at maxDistance
};

// Where the sound is heard from, as the audio system sees it this frame.
struct ListenerPose {
    Vec3 position{};
    Quat rotation{};
    Vec3 velocity{};
};

class AudioSource : public Component {
public:
    float volume = 1;
    float pitch = 1;  // playback speed; also speeds up `time`
    bool loop = false;
    bool mute = false;  // keeps playing (time advances) but is not heard
    bool playOnAwake = true;  // starts playing each time the component becomes enabled
    float spatialBlend = 0;   // 0 = 2D (no distance fade, not panned), 1 = fully 3D
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    float dopplerLevel = 1;

    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A different clip stops the source; the clip it already has leaves it playing.
    void setClip(std::shared_ptr<const AudioClip> clip);

    // Starts the clip from the beginning (also when it was playing); a paused clip resumes instead.
    // A disabled or inactive source does not play (one warning line).
    void play();
    // Stops the clip and every one-shot; time goes back to 0.
    void stop();
    void pause();
    void unPause();
    // Plays `clip` once on top of whatever plays, at volume * volumeScale; ends by itself. Ignored while
    // the source is disabled or inactive.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

    // True while the clip or a one-shot plays (false while paused).
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    void setTime(float seconds);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // --- Driven by the audio system ---
    void advance(float seconds);
    // Appends the voices this source should sound with this frame.
    void collectVoices(const ListenerPose& listener, float listenerVolume, bool listenerPaused, float frameSeconds,
                       std::vector<Voice>& out);
    void detachFromSystem() { system_ = nullptr; }

private:
    friend void registerAudioTypes();  // declares clip_ as a setting

    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        double time = 0;
        float volumeScale = 1;
        uint64_t voiceId = 0;
    };

    void attachToSystem();
    float distanceGain(float distance) const;

    std::shared_ptr<const AudioClip> clip_;
    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    uint64_t voiceId_;
    uint32_t generation_ = 0;
    std::vector<OneShot> oneShots_;
    Vec3 lastPosition_{};
    bool hasLastPosition_ = false;
    AudioSystem* system_ = nullptr;
};

}  // namespace eng
