#pragma once
// AudioClip: a sound the game can play. WAV clips keep their file bytes and Ogg Vorbis clips are decoded
// a block at a time while they play, so a long music track is never decoded whole. Clips are shared:
// every source playing one holds it. Scene data names clips by path (audio_clip_codec.h).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace eng {

class ClipReader;

class AudioClip {
public:
    // A WAV or Ogg Vorbis file from the assets, shared with every other holder of the same path. A
    // missing or unreadable file logs one line and gives a silent clip of that name, so the sources that
    // use it stay quiet instead of failing. The clip's name is the path.
    static std::shared_ptr<const AudioClip> load(std::string_view assetPath);
    // A clip from the bytes of a WAV or Ogg Vorbis file; nullptr with `error` set when they are neither.
    static std::shared_ptr<const AudioClip> fromBytes(std::string name, std::string bytes, std::string& error);
    // A clip of 16-bit interleaved samples (mono or stereo).
    static std::shared_ptr<const AudioClip> fromSamples(std::string name, int channels, int sampleRate,
                                                        std::span<const int16_t> samples);
    static std::shared_ptr<const AudioClip> silent(std::string name);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; }
    int64_t frames() const { return frames_; }
    float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
    // True for clips decoded while they play (Ogg Vorbis).
    bool streamed() const { return vorbis_; }

    // A cursor over the clip's samples as 16-bit interleaved frames (one per voice that plays it).
    std::unique_ptr<ClipReader> openReader() const;

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    AudioClip() = default;
    static std::shared_ptr<const AudioClip> fromWav(std::string name, std::string bytes, std::string& error);
    static std::shared_ptr<const AudioClip> fromVorbis(std::string name, std::string bytes, std::string& error);

    std::string name_;
    std::string bytes_;  // the whole file
    int channels_ = 1;
    int sampleRate_ = 22050;
    int64_t frames_ = 0;
    bool vorbis_ = false;
    // WAV only: where the samples start and how they are stored (a SampleFormat value).
    std::size_t dataOffset_ = 0;
    int sampleFormat_ = 0;
};

// How components hold a clip (a setting, an entry of a sound table).
using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace eng
