#pragma once
// The output side of audio. The audio system keeps the game-visible state of every source and, once a
// frame, hands the backend the voices that should be sounding; the backend only makes them heard.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/math/vec.h"

namespace eng {

class AudioClip;

enum class AudioBackendKind {
    Device,    // OpenAL on the default output device
    Loopback,  // OpenAL mixing into a buffer on request, no device needed (tests)
    Null,      // no output at all; the source state is the same
};

// One sound that should be heard this frame: a source's clip or one of its one-shots.
struct Voice {
    uint64_t id = 0;
    // Changes whenever playback restarts or jumps, so the backend knows to start again from `time`.
    uint32_t generation = 0;
    std::shared_ptr<const AudioClip> clip;
    double time = 0;  // seconds into the clip
    bool loop = false;
    bool paused = false;
    float gain = 1;   // volume, mute, distance and listener volume already applied
    float pitch = 1;
    bool positional = false;
    Vec3 position{};  // relative to the listener, in our left-handed axes
    Vec3 velocity{};  // relative to the listener, scaled by the Doppler level
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual AudioBackendKind kind() const = 0;
    // The full set of voices for this frame: new ones start, missing ones stop.
    virtual void submit(std::span<const Voice> voices) = 0;
    // Going to the background and back.
    virtual void setDevicePaused(bool /*paused*/) {}
    // Loopback only: mixes `frames` stereo 16-bit frames of the submitted voices into `out`.
    virtual bool render(std::span<int16_t> /*out*/, int /*frames*/) { return false; }
};

// The requested backend, or the null backend with one log line when it cannot be opened.
std::unique_ptr<AudioBackend> makeAudioBackend(AudioBackendKind kind);
std::unique_ptr<AudioBackend> makeNullAudioBackend();
// nullptr when OpenAL cannot open it (no device, no loopback extension).
std::unique_ptr<AudioBackend> makeOpenALBackend(bool loopback);

}  // namespace eng
