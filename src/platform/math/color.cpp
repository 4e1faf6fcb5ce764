/*
 * Converts colours between float channels, hex text and 8-bit form. Hex parsing takes two digits
 * at a time and passes a bad digit up as a negative value, which ends in an empty result.
 */
#include "platform/math/color.h"

#include <cmath>

namespace eng {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hex digits starting at `at` as a channel in 0..1, or a negative value for bad digits.
float hexChannel(std::string_view text, std::size_t at) {
    // Reads two characters unchecked; the length test in fromHex keeps both indices inside the
    // text.
    const int high = hexDigit(text[at]);
    const int low = hexDigit(text[at + 1]);
    if (high < 0 || low < 0) return -1.0f;
    return static_cast<float>(high * 16 + low) / 255.0f;
}

std::uint8_t toByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    // Clamping first keeps the result within a byte; 0.5 becomes 127.5, which lround takes to 128.
    return static_cast<std::uint8_t>(std::lround(mathf::clamp01(channel) * 255.0f));
}

}  // namespace

std::optional<Color> Color::fromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts at 1, so the seven-character form, which fills three channels, comes out
    // opaque.
    float channels[4] = {0, 0, 0, 1};
    const std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        channels[i] = hexChannel(text, 1 + i * 2);
        if (channels[i] < 0.0f) return std::nullopt;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color32 toRGBA8(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

Color fromRGBA8(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

bool isFinite(Color c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

}  // namespace eng
