/*
 * Keeps the playback clock of a clip and its one-shots and turns them into voices for the backend.
 * The audio system calls advance() to move the clocks, then collectVoices() to describe what
 * should sound, so no method here touches the backend directly. A voice carries an id and a
 * generation: the id ties it to the same backend voice from frame to frame, and a changed
 * generation tells the backend to seek to the source's time again.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"

namespace eng {

namespace {

constexpr std::size_t kMaxOneShots = 32;  // a burst beyond this drops the oldest one-shot
// From this blend up a sound is panned by its direction; below it, it is heard centred.
constexpr float kPositionalBlend = 0.5f;

// One counter serves sources and one-shots alike, so no two voices share an id and the backend can
// match them by id alone.
uint64_t newVoiceId() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace

AudioSource::AudioSource() : voiceId_(newVoiceId()) {}

AudioSource::~AudioSource() {
    if (system_) system_->removeSource(*this);
}

// Called from awake() and again before playing, so a source that awoke before any system existed
// still joins one later. The early return keeps it from being listed twice.
void AudioSource::attachToSystem() {
    if (system_) return;
    if ((system_ = AudioSystem::current())) system_->addSource(*this);
}

void AudioSource::awake() { attachToSystem(); }

void AudioSource::onEnable() {
    if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() { stop(); }

// Only the main clip and its clock are reset; one-shots hold their own clips and play on.
void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        log::warning("AudioSource on \"" + gameObject().name() + "\" cannot play while it is disabled or inactive");
        return;
    }
    if (playing_ && paused_) {
        paused_ = false;  // a paused clip resumes where it was
        return;
    }
    attachToSystem();
    playing_ = true;
    paused_ = false;
    time_ = 0;
    // The voice id stays the same across plays, so without a new generation the backend would
    // carry on from where it was instead of starting over.
    ++generation_;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::pause() { paused_ = true; }

void AudioSource::unPause() { paused_ = false; }

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    attachToSystem();
    // New shots are appended, so the front one is the oldest. With 32 playing, the 33rd pushes out
    // the first.
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({std::move(clip), 0.0, volumeScale, newVoiceId()});
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::setTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    time_ = std::clamp<double>(seconds, 0.0, clip_->length());
    // The backend runs on its own reader position and looks at time only on a restart, so a jump
    // has to count as a new generation.
    ++generation_;
}

void AudioSource::advance(float seconds) {
    if (paused_) return;
    // A negative pitch counts as 0: the clock stands still and never runs backwards.
    const double step = static_cast<double>(seconds) * std::max(pitch, 0.0f);
    if (playing_) {
        time_ += step;
        const double length = clip_->length();
        if (time_ >= length) {
            // Keeps the overshoot when wrapping: a 3 s loop at 2.9 s that advances 0.2 s lands at
            // 0.1 s. A clip of length 0 ends even when looping, since fmod by zero would give NaN.
            // The generation is left alone because the backend wraps the samples itself.
            if (loop && length > 0) {
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (OneShot& shot : oneShots_) shot.time += step;
    std::erase_if(oneShots_, [](const OneShot& shot) { return shot.time >= shot.clip->length(); });
}

// With minDistance 1 and a distance of 4, Logarithmic gives 1/4 = 0.25; Linear with maxDistance 5
// gives 1 - 3/4 = 0.25 as well. The small floor on the nearest distance keeps the division defined
// when minDistance is 0, and a maxDistance below minDistance is raised to it.
float AudioSource::distanceGain(float distance) const {
    const float nearest = std::max(minDistance, 1e-3f);
    const float farthest = std::max(maxDistance, nearest);
    const float d = std::clamp(distance, nearest, farthest);
    if (rolloff == AudioRolloff::Linear)
        return farthest > nearest ? 1.0f - (d - nearest) / (farthest - nearest) : 1.0f;
    return nearest / d;
}

void AudioSource::collectVoices(const ListenerPose& listener, float listenerVolume, bool listenerPaused,
                                float frameSeconds, std::vector<Voice>& out) {
    const Vec3 position = transform().position();
    // Updated before the early return below, so a source that was idle has a recent position when
    // it starts to sound. Moving 0.5 units in 0.1 s gives 5 units per second; the first call gives
    // zero.
    const Vec3 velocity = hasLastPosition_ && frameSeconds > 0 ? (position - lastPosition_) / frameSeconds : Vec3{};
    lastPosition_ = position;
    hasLastPosition_ = true;
    if (!playing_ && oneShots_.empty()) return;

    const Quat toListener = inverse(listener.rotation);
    const Vec3 offset = toListener * (position - listener.position);
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    // The blend weakens the distance fade: a distance gain of 0.25 at blend 0.5 gives 0.625.
    const float fade = mathf::lerp(1.0f, distanceGain(length(offset)), blend);

    Voice voice;
    voice.paused = paused_ || listenerPaused;
    voice.pitch = pitch;
    voice.positional = blend >= kPositionalBlend;
    voice.position = offset;
    voice.velocity = toListener * (velocity - listener.velocity) * std::max(dopplerLevel, 0.0f);
    const float gain = mute ? 0.0f : std::max(volume, 0.0f) * fade * listenerVolume;

    if (playing_) {
        voice.id = voiceId_;
        voice.generation = generation_;
        voice.clip = clip_;
        voice.time = time_;
        voice.loop = loop;
        voice.gain = gain;
        out.push_back(voice);
    }
    for (const OneShot& shot : oneShots_) {
        voice.id = shot.voiceId;
        // One-shots never seek or restart, so their generation can stay fixed.
        voice.generation = 0;
        voice.clip = shot.clip;
        voice.time = shot.time;
        voice.loop = false;
        voice.gain = gain * std::max(shot.volumeScale, 0.0f);
        out.push_back(voice);
    }
}

}  // namespace eng
