#pragma once
// Linear RGBA colour with float channels (normally 0..1), and its 8-bit form.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/mathf.h"

namespace eng {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float ar, float ag, float ab, float aa = 1) : r(ar), g(ag), b(ab), a(aa) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // A warm yellow, easier on the eye on screen than pure (1, 1, 0).
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nothing for any other text.
    static std::optional<Color> fromHex(std::string_view text);

    constexpr Color& operator+=(Color o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
    constexpr Color& operator-=(Color o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
    constexpr Color& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }
    constexpr Color& operator/=(float s) { r /= s; g /= s; b /= s; a /= s; return *this; }
    constexpr bool operator==(const Color&) const = default;
};

constexpr Color operator+(Color a, Color b) { return a += b; }
constexpr Color operator-(Color a, Color b) { return a -= b; }
constexpr Color operator*(Color c, float s) { return c *= s; }
constexpr Color operator*(float s, Color c) { return c *= s; }
constexpr Color operator/(Color c, float s) { return c /= s; }
// Channel by channel (tinting).
constexpr Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

constexpr Color lerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
constexpr Color lerp(Color a, Color b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
// a + (b - a) * clamp(t, 0, 1), per channel.
constexpr Color approach(Color a, Color b, float t) { return lerp(a, b, t); }

// Channels clamped to 0..1 and rounded to the nearest of 256 steps.
Color32 toRGBA8(Color c);
Color fromRGBA8(Color32 c);
bool isFinite(Color c);

}  // namespace eng
