/*
 * Converts between WAV bytes and a description of their samples. Parsing walks the chunks from
 * byte 12, remembers the format chunk and stops at the first data chunk; it returns an offset into
 * the caller's bytes and copies no samples. Encoding writes a fixed 44-byte header followed by the
 * samples. Both directions use the small read and append helpers, which spell out little-endian
 * order byte by byte, so the host's own byte order does not matter.
 */
#include "platform/audio/wav_format.h"

namespace eng {

namespace {

// Checks no bounds: the caller must know that four bytes exist from `at`. The bytes 44 AC 00 00
// give 0xAC44 = 44100. Reading through unsigned char keeps bytes of 0x80 and up from
// sign-extending over the higher ones.
uint32_t readU32(std::string_view b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t readU16(std::string_view b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return uint16_t(p[0] | p[1] << 8);
}

void appendU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void appendU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Tag and width must fit together: tag 3 with 32 bits is F32, but tag 3 with 64 bits, or PCM with
// 12, gives nullopt.
std::optional<SampleFormat> sampleFormatOf(uint16_t tag, uint16_t bits) {
    if (tag == kFormatPcm) {
        switch (bits) {
            case 8: return SampleFormat::U8;
            case 16: return SampleFormat::S16;
            case 24: return SampleFormat::S24;
            case 32: return SampleFormat::S32;
            default: return std::nullopt;
        }
    }
    if (tag == kFormatFloat && bits == 32) return SampleFormat::F32;
    return std::nullopt;
}

}  // namespace

int bytesPerSample(SampleFormat format) {
    switch (format) {
        case SampleFormat::U8: return 1;
        case SampleFormat::S16: return 2;
        case SampleFormat::S24: return 3;
        case SampleFormat::S32:
        case SampleFormat::F32: return 4;
    }
    return 2;
}

std::optional<WavLayout> parseWav(std::string_view bytes, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    WavLayout layout;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = readU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Cannot wrap below zero, because the loop condition has already found the 8 header bytes
        // in range.
        const std::size_t available = bytes.size() - body;
        if (id == "fmt ") {
            // 16 bytes is the least that covers the fields read below, the last being the bit
            // width at offsets 14 and 15.
            if (size < 16 || size > available) {
                error = "truncated format chunk";
                return std::nullopt;
            }
            uint16_t tag = readU16(bytes, body);
            const uint16_t bits = readU16(bytes, body + 14);
            // The extensible header carries the real format tag at the start of its sub-format GUID.
            if (tag == kFormatExtensible && size >= 40) tag = readU16(bytes, body + 24);
            // An extensible chunk shorter than 40 bytes still has tag 0xFFFE here, which no case
            // accepts, so it is refused.
            const auto format = sampleFormatOf(tag, bits);
            layout.channels = readU16(bytes, body + 2);
            // A rate of 2^31 or more turns negative in this cast and is caught by the `<= 0` test.
            layout.sampleRate = static_cast<int>(readU32(bytes, body + 4));
            if (!format || layout.channels < 1 || layout.channels > 2 || layout.sampleRate <= 0) {
                error = "unsupported sample format (mono or stereo PCM 8/16/24/32-bit or float 32-bit)";
                return std::nullopt;
            }
            layout.format = *format;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return std::nullopt;
            }
            // A writer that never patched the size leaves it too large: use what is there.
            const std::size_t usable = size < available ? size : available;
            layout.dataOffset = body;
            // The division drops an incomplete last frame: 10 bytes of 16-bit stereo are 10 / (2 *
            // 2) = 2 frames. The divisor is at least 1, since a format chunk with no channels was
            // refused above.
            layout.frameCount = usable / (static_cast<std::size_t>(bytesPerSample(layout.format)) * layout.channels);
            return layout;
        }
        // Also steps over chunks of unknown kind. A body of 5 bytes moves on by 6.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

std::string encodeWav16(int channels, int sampleRate, std::span<const int16_t> samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header, so 44 header bytes count as 36.
    appendU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    appendU32(out, 16);
    appendU16(out, kFormatPcm);
    appendU16(out, static_cast<uint16_t>(channels));
    appendU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    appendU32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    appendU16(out, static_cast<uint16_t>(channels * 2));
    appendU16(out, 16);
    out += "data";
    appendU32(out, dataBytes);
    for (int16_t s : samples) appendU16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace eng
