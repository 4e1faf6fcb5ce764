/*
 * Loads WAV and Ogg Vorbis clips and opens readers that deliver them as 16-bit samples. load looks
 * in its cache or reads the file, fromBytes picks the format from the first four bytes, and
 * fromWav or fromVorbis records channels, rate and length while the clip keeps the file's bytes as
 * they are. Samples are converted only as a reader is read. Each reader has its own position but
 * reads from the clip's bytes, so the clip must outlive it.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/audio/clip_reader.h"
#include "platform/audio/wav_format.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace eng {

namespace {

// The integer formats are read as little-endian bytes. The wider ones keep their top two bytes:
// the 24-bit value 0x123456 is stored as 56 34 12 and gives 0x1234.
int16_t toS16(const unsigned char* p, SampleFormat format) {
    switch (format) {
        // Unsigned 8-bit audio has its middle at 128, so 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        case SampleFormat::U8: return static_cast<int16_t>((p[0] - 128) << 8);
        case SampleFormat::S16: return static_cast<int16_t>(p[0] | p[1] << 8);
        case SampleFormat::S24: return static_cast<int16_t>(p[1] | p[2] << 8);
        case SampleFormat::S32: return static_cast<int16_t>(p[2] | p[3] << 8);
        case SampleFormat::F32: {
            float f = 0;
            // Copied because the sample may lie at an address not aligned for a float.
            std::memcpy(&f, p, 4);
            // Float samples may go beyond full scale; 1.5 is cut to 1.0 and gives 32767, where the
            // cast alone would overflow.
            f = std::clamp(f, -1.0f, 1.0f);
            return static_cast<int16_t>(f * 32767.0f);
        }
    }
    return 0;
}

// Reads WAV samples straight from the file bytes.
class WavReader final : public ClipReader {
public:
    WavReader(std::string_view data, int channels, SampleFormat format, int64_t frames)
        : data_(data), channels_(channels), format_(format), frames_(frames) {}

    int read(int16_t* out, int frames) override {
        // Limited to the frames left, so the last read can be short and reads at the end return 0.
        const int n = static_cast<int>(std::min<int64_t>(frames, frames_ - cursor_));
        if (n <= 0) return 0;
        const int step = bytesPerSample(format_);
        // The cursor counts frames, not bytes: in 16-bit stereo, frame 100 starts at byte 100 * 2
        // * 2 = 400.
        const auto* p = reinterpret_cast<const unsigned char*>(data_.data()) + cursor_ * channels_ * step;
        for (int i = 0; i < n * channels_; ++i, p += step) out[i] = toS16(p, format_);
        cursor_ += n;
        return n;
    }
    void seek(int64_t frame) override { cursor_ = std::clamp<int64_t>(frame, 0, frames_); }

private:
    std::string_view data_;
    int channels_;
    SampleFormat format_;
    int64_t frames_;
    int64_t cursor_ = 0;
};

// If the decoder cannot be opened it stays null; read then returns 0 and seek does nothing.
class VorbisReader final : public ClipReader {
public:
    VorbisReader(std::string_view bytes, int channels, int64_t frames) : channels_(channels), frames_(frames) {
        int error = 0;
        decoder_ = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &error, nullptr);
    }
    ~VorbisReader() override {
        if (decoder_) stb_vorbis_close(decoder_);
    }
    // A copy would close the same decoder a second time.
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    int read(int16_t* out, int frames) override {
        if (!decoder_) return 0;
        int done = 0;
        while (done < frames) {
            // The room is passed in single samples but the result counts frames: with 512 stereo
            // frames still wanted, the call offers 1024 samples and returns at most 512.
            const int got = stb_vorbis_get_samples_short_interleaved(decoder_, channels_, out + done * channels_,
                                                                     (frames - done) * channels_);
            if (got <= 0) break;
            done += got;
        }
        return done;
    }
    void seek(int64_t frame) override {
        // Clamped before the cast, since a negative frame would turn into a huge unsigned one.
        if (decoder_) stb_vorbis_seek(decoder_, static_cast<unsigned>(std::clamp<int64_t>(frame, 0, frames_)));
    }

private:
    stb_vorbis* decoder_ = nullptr;
    int channels_;
    int64_t frames_;
};

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::load(std::string_view assetPath) {
    // Clips in use are shared; a clip nothing holds any more is read afresh.
    static std::unordered_map<std::string, std::weak_ptr<const AudioClip>> loaded;
    const std::string name(assetPath);
    // On a miss, loaded[name] adds an empty entry; lock returns null for that as it does for an
    // expired clip, and the entry is filled in below.
    if (auto held = loaded[name].lock()) return held;
    std::shared_ptr<const AudioClip> clip;
    if (auto bytes = readAssetText(assetPath)) {
        std::string error;
        clip = fromBytes(name, std::move(*bytes), error);
        if (!clip) log::warning("Audio clip \"" + name + "\" is unreadable (" + error + "); using silence");
    }  // else the file layer has logged the missing path
    if (!clip) clip = silent(name);
    loaded[name] = clip;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::fromBytes(std::string name, std::string bytes, std::string& error) {
    if (bytes.starts_with("RIFF")) return fromWav(std::move(name), std::move(bytes), error);
    if (bytes.starts_with("OggS")) return fromVorbis(std::move(name), std::move(bytes), error);
    error = "neither WAV nor Ogg Vorbis";
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::fromWav(std::string name, std::string bytes, std::string& error) {
    const auto layout = parseWav(bytes, error);
    if (!layout) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->bytes_ = std::move(bytes);
    clip->channels_ = layout->channels;
    clip->sampleRate_ = layout->sampleRate;
    clip->frames_ = static_cast<int64_t>(layout->frameCount);
    // An offset stays right when the string is moved into the clip, which a pointer into its
    // characters might not.
    clip->dataOffset_ = layout->dataOffset;
    clip->sampleFormat_ = static_cast<int>(layout->format);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::fromVorbis(std::string name, std::string bytes, std::string& error) {
    int code = 0;
    stb_vorbis* probe = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<int>(bytes.size()), &code, nullptr);
    if (!probe) {
        error = "broken Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(probe);
    const unsigned frames = stb_vorbis_stream_length_in_samples(probe);
    // The decoder reads from bytes without copying them, so the probe is closed before the string
    // is moved.
    stb_vorbis_close(probe);
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->bytes_ = std::move(bytes);
    clip->channels_ = std::min(info.channels, 2);  // wider streams are mixed down to stereo by the decoder
    clip->sampleRate_ = static_cast<int>(info.sample_rate);
    clip->frames_ = frames;
    clip->vorbis_ = true;
    return clip;
}

// Wraps the samples in a WAV image in memory, so generated clips take the same path as loaded
// ones. A channel count of 0 becomes 1 and 6 becomes 2, and the rate is at least 1.
std::shared_ptr<const AudioClip> AudioClip::fromSamples(std::string name, int channels, int sampleRate,
                                                        std::span<const int16_t> samples) {
    std::string error;
    auto clip = fromWav(std::move(name), encodeWav16(std::clamp(channels, 1, 2), std::max(sampleRate, 1), samples),
                        error);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::silent(std::string name) {
    // With no samples there are zero frames, so a reader's first read already returns 0.
    return fromSamples(std::move(name), 1, 22050, {});
}

std::unique_ptr<ClipReader> AudioClip::openReader() const {
    if (vorbis_) return std::make_unique<VorbisReader>(bytes_, channels_, frames_);
    // The view starts at the sample data, past the WAV header, so the reader's frame 0 is the
    // view's byte 0.
    return std::make_unique<WavReader>(std::string_view(bytes_).substr(dataOffset_), channels_,
                                       static_cast<SampleFormat>(sampleFormat_), frames_);
}

}  // namespace eng
