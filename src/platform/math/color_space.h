#pragma once
// The colour space the renderer lights and blends in. Colours and colour textures are authored as they
// look on screen (sRGB). In the gamma space (the default, what we ship) the renderer works on those
// values as they are. In the linear space it decodes them to linear light first, so lighting and
// blending add up as light does, and encodes the finished image back to sRGB once at the end of the frame.
#include "platform/math/color.h"

namespace eng {

enum class ColorSpace { Gamma, Linear };

// The sRGB transfer curve, one channel (values above 1 follow the curve on, for bright light colours).
float linearFromSrgb(float encoded);
float srgbFromLinear(float linear);
// Red, green and blue decoded; alpha is coverage and stays as it is.
Color linearFromSrgb(Color encoded);

}  // namespace eng
