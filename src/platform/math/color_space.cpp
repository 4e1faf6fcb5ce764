/*
 * Applies the piecewise sRGB curve to single channels: a straight segment near black and a power
 * segment above it.
 */
#include "platform/math/color_space.h"

#include <cmath>

namespace eng {

float linearFromSrgb(float encoded) {
    // Zero and negative input also stay on the straight segment, so pow never gets a negative
    // base.
    if (encoded <= 0.04045f) return encoded / 12.92f;
    return std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

float srgbFromLinear(float linear) {
    if (linear <= 0.0031308f) return linear * 12.92f;
    return 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

Color linearFromSrgb(Color encoded) {
    return {linearFromSrgb(encoded.r), linearFromSrgb(encoded.g), linearFromSrgb(encoded.b), encoded.a};
}

}  // namespace eng
