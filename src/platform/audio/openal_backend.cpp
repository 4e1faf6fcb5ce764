// OpenAL Soft output: one OpenAL source per voice, fed from the clip a few blocks ahead, so long music
// is decoded as it plays. Attenuation is computed by the audio system (the distance model here is off);
// OpenAL only pans, pitches and mixes. OpenAL is right-handed, our axes are left-handed: Z is negated.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/clip_reader.h"
#include "platform/core/log.h"

namespace eng {

namespace {

// Four blocks of 8192 frames are 32768 frames, about 0.74 s at 44100 Hz. That is how long a frame
// may take at normal pitch before a voice runs dry.
constexpr int kQueuedBuffers = 4;
constexpr int kBufferFrames = 8192;
constexpr int kLoopbackRate = 44100;
constexpr int kRenderChunkFrames = 1024;  // loopback mixing is split so queues are refilled in between
constexpr float kMinimumPitch = 0.01f;    // OpenAL refuses a zero pitch

// Gives null when the function is not found, so callers test the result or check for the extension
// first.
template <class F>
F alcFunction(ALCdevice* device, const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(device, name));
}

// Holds OpenAL names but has no destructor to free them: release() must run before a voice is
// dropped from the list.
struct AlVoice {
    uint64_t id = 0;
    uint32_t generation = 0;
    ALuint source = 0;
    std::array<ALuint, kQueuedBuffers> buffers{};
    std::shared_ptr<const AudioClip> clip;
    std::unique_ptr<ClipReader> reader;
    bool loop = false;
    bool paused = false;
    bool drained = false;  // the reader reached the end of a clip that does not loop
    // Set when the current submit() lists this voice; those left unset are released at its end.
    bool seen = false;
};

class OpenALBackend final : public AudioBackend {
public:
    // Takes ownership of the device and context. The context must already be current, because
    // alDistanceModel acts on the current one.
    OpenALBackend(ALCdevice* device, ALCcontext* context, bool loopback)
        : device_(device), context_(context), loopback_(loopback) {
        // Gains arrive with the distance fade already applied; a distance model here would fade
        // them twice.
        alDistanceModel(AL_NONE);
        if (loopback_) renderSamples_ = alcFunction<LPALCRENDERSAMPLESSOFT>(device_, "alcRenderSamplesSOFT");
        // Optional extension: without it both pointers stay null and setDevicePaused() does
        // nothing.
        if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
            pauseDevice_ = alcFunction<LPALCDEVICEPAUSESOFT>(device_, "alcDevicePauseSOFT");
            resumeDevice_ = alcFunction<LPALCDEVICERESUMESOFT>(device_, "alcDeviceResumeSOFT");
        }
    }

    // Voices go first, while the context their sources belong to still exists. The context is then
    // unset before it is destroyed, and the device closes last.
    ~OpenALBackend() override {
        for (AlVoice& v : voices_) release(v);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    AudioBackendKind kind() const override { return loopback_ ? AudioBackendKind::Loopback : AudioBackendKind::Device; }

    // Brings the OpenAL voices in line with the full list for this frame: known ids are updated,
    // new ones created, and those not listed are released.
    void submit(std::span<const Voice> voices) override {
        alcMakeContextCurrent(context_);
        for (AlVoice& v : voices_) v.seen = false;
        for (const Voice& wanted : voices) {
            if (!wanted.clip) continue;
            AlVoice* v = find(wanted.id);
            // When OpenAL has no source to give, the voice is skipped now and tried again at the
            // next submit that lists it.
            if (!v && !(v = create(wanted.id))) continue;
            v->seen = true;
            // Must be set before restart() and refill(), since fill() reads it to decide between
            // wrapping and ending.
            v->loop = wanted.loop;
            // Only here does wanted.time matter. When play() raises the generation from 3 to 4,
            // the reader seeks; otherwise the voice runs on by itself and small differences from
            // the source's clock are not corrected.
            if (v->generation != wanted.generation || v->clip != wanted.clip) restart(*v, wanted);
            apply(*v, wanted);
            refill(*v);
        }
        std::erase_if(voices_, [this](AlVoice& v) {
            if (!v.seen) release(v);
            return !v.seen;
        });
    }

    void setDevicePaused(bool paused) override {
        if (paused && pauseDevice_) pauseDevice_(device_);
        if (!paused && resumeDevice_) resumeDevice_(device_);
    }

    bool render(std::span<int16_t> out, int frames) override {
        // Stereo output takes two values per frame, so 1024 frames need room for 2048.
        if (!renderSamples_ || out.size() < static_cast<std::size_t>(frames) * 2) return false;
        alcMakeContextCurrent(context_);
        for (int done = 0; done < frames;) {
            // A request for 2500 frames is mixed as 1024, 1024 and 452, with the queues topped up
            // before each part.
            const int chunk = std::min(kRenderChunkFrames, frames - done);
            for (AlVoice& v : voices_) refill(v);
            renderSamples_(device_, out.data() + static_cast<std::size_t>(done) * 2, chunk);
            done += chunk;
        }
        return true;
    }

private:
    // The pointer is good only until voices_ changes: adding or erasing a voice can move the
    // others.
    AlVoice* find(uint64_t id) {
        for (AlVoice& v : voices_)
            if (v.id == id) return &v;
        return nullptr;
    }

    AlVoice* create(uint64_t id) {
        // Clears any earlier error, so the checks below report only on the calls made here.
        alGetError();
        AlVoice v;
        v.id = id;
        // Differs from the 0 that one-shots carry, so they too get their reader and first buffers.
        v.generation = ~0u;  // forces the first restart
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) return nullptr;  // out of sources: this voice stays silent
        alGenBuffers(kQueuedBuffers, v.buffers.data());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &v.source);
            return nullptr;
        }
        // Positions arrive as offsets already turned into the listener's space, so OpenAL must not
        // apply a listener position of its own.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        voices_.push_back(std::move(v));
        return &voices_.back();
    }

    // The order matters: OpenAL refuses to delete a buffer that is still attached to a source, so
    // the source is stopped, emptied and deleted first.
    static void release(AlVoice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        alDeleteBuffers(kQueuedBuffers, v.buffers.data());
    }

    void restart(AlVoice& v, const Voice& wanted) {
        // Stopping and detaching frees all four buffers at once, whatever was still queued, so
        // they can be filled from the new position.
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.generation = wanted.generation;
        v.clip = wanted.clip;
        v.reader = v.clip->openReader();
        // Seconds become a frame index: 1.5 s at 44100 Hz is frame 66150.
        v.reader->seek(static_cast<int64_t>(wanted.time * v.clip->frequency()));
        // Has to be cleared before filling, or a voice that had ended would yield no data.
        v.drained = false;
        for (ALuint buffer : v.buffers) {
            // A short clip needs fewer buffers. One of 10000 frames that does not loop fills 8192,
            // then 1808, and the third call returns false.
            if (!fill(v, buffer)) break;
            alSourceQueueBuffers(v.source, 1, &buffer);
        }
        v.paused = wanted.paused;
        if (!v.paused) alSourcePlay(v.source);
    }

    static void apply(AlVoice& v, const Voice& wanted) {
        alSourcef(v.source, AL_GAIN, std::max(wanted.gain, 0.0f));
        alSourcef(v.source, AL_PITCH, std::max(wanted.pitch, kMinimumPitch));
        // Sounds that are not positional sit at the listener with no velocity, which keeps them
        // centred and free of Doppler shift.
        const Vec3 p = wanted.positional ? wanted.position : Vec3{};
        const Vec3 u = wanted.positional ? wanted.velocity : Vec3{};
        alSource3f(v.source, AL_POSITION, p.x, p.y, -p.z);
        alSource3f(v.source, AL_VELOCITY, u.x, u.y, -u.z);
        // Acts only on a change, because alSourcePlay on a source that is already playing starts
        // its queue over.
        if (wanted.paused != v.paused) {
            v.paused = wanted.paused;
            if (v.paused) alSourcePause(v.source);
            else alSourcePlay(v.source);
        }
    }

    // Reads the next block of the clip into `buffer`; false once a non-looping clip has ended.
    bool fill(AlVoice& v, ALuint buffer) {
        const int channels = v.clip->channels();
        scratch_.resize(static_cast<std::size_t>(kBufferFrames) * channels);
        int got = 0;
        // Keeps reading past the end of a looping clip so the block is full and the loop has no
        // gap: a 3000-frame clip gives 3000 + 3000 + 2192 frames. A read of 0 marks the end.
        while (got < kBufferFrames && !v.drained) {
            const int n = v.reader->read(scratch_.data() + static_cast<std::size_t>(got) * channels, kBufferFrames - got);
            got += n;
            if (n > 0) continue;
            // The frame count check stops an empty looping clip from seeking and reading 0
            // forever.
            if (v.loop && v.clip->frames() > 0) v.reader->seek(0);
            else v.drained = true;
        }
        if (got == 0) return false;
        // alBufferData copies the samples, so one scratch buffer can serve every voice. The size
        // is in bytes: a full stereo block is 8192 * 2 * 2 = 32768.
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch_.data(),
                     got * channels * static_cast<int>(sizeof(int16_t)), v.clip->frequency());
        return true;
    }

    // Takes back the blocks that have been played and queues them again with new samples. Once the
    // clip has drained, they stay off the queue.
    void refill(AlVoice& v) {
        ALint processed = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(v.source, 1, &buffer);
            if (fill(v, buffer)) alSourceQueueBuffers(v.source, 1, &buffer);
        }
        // A long frame can starve the queue; OpenAL then stops the source, so start it again.
        ALint state = 0, queued = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
        // The queue count separates a starved voice from a finished one: a clip that has played
        // out has nothing queued and stays stopped. Played blocks were removed above, so a restart
        // does not repeat them.
        if (state == AL_STOPPED && queued > 0 && !v.paused) alSourcePlay(v.source);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    // Stays null on a device backend, which is how render() knows to return false.
    LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice_ = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice_ = nullptr;
    std::vector<AlVoice> voices_;
    std::vector<int16_t> scratch_;
};

// Returns an open device that the caller must close, or null when the extension, its functions or
// the output format is unavailable.
ALCdevice* openLoopbackDevice() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = alcFunction<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    auto supported = alcFunction<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
    if (!open || !supported) return nullptr;
    ALCdevice* device = open(nullptr);
    if (device && !supported(device, kLoopbackRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    return device;
}

}  // namespace

std::unique_ptr<AudioBackend> makeOpenALBackend(bool loopback) {
    ALCdevice* device = loopback ? openLoopbackDevice() : alcOpenDevice(nullptr);
    if (!device) return nullptr;
    // Name and value pairs ended by 0. They must match the format checked in openLoopbackDevice()
    // and the 16-bit stereo layout that render() writes.
    const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                         ALC_SHORT_SOFT, ALC_FREQUENCY, kLoopbackRate, 0};
    ALCcontext* context = alcCreateContext(device, loopback ? loopbackAttributes : nullptr);
    // Made current before the backend is built, as its constructor already calls OpenAL. On
    // failure the context and device are freed here; after success the backend owns both.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALBackend>(device, context, loopback);
}

}  // namespace eng
