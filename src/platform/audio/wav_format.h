#pragma once
// The RIFF/WAVE container: reading the header of a PCM or float file, and writing 16-bit PCM files
// (the sound tool writes our effects and music this way).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eng {

enum class SampleFormat { U8, S16, S24, S32, F32 };

// Where the samples of a WAV file sit inside its bytes and how they are stored.
struct WavLayout {
    int channels = 0;
    int sampleRate = 0;
    SampleFormat format = SampleFormat::S16;
    std::size_t dataOffset = 0;
    std::size_t frameCount = 0;
};

int bytesPerSample(SampleFormat format);

// The layout of a WAV file, or nullopt with `error` set to a short reason.
std::optional<WavLayout> parseWav(std::string_view bytes, std::string& error);

// A complete WAV file of 16-bit interleaved samples.
std::string encodeWav16(int channels, int sampleRate, std::span<const int16_t> samples);

}  // namespace eng
