#pragma once
// RGBA8 textures made at run time or loaded from images. Rows are stored top row first, as images are;
// UV (0, 0) is the bottom-left corner. Sampling is bilinear and clamped, with no mipmaps.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace eng {

struct Texture : std::enable_shared_from_this<Texture> {
    std::string name = "Texture";
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // width * height, top row first
    uint64_t id = 0;
    uint32_t version = 1;  // bump after changing pixels so the GPU copy is refreshed
    // Colour as seen on screen (sRGB), decoded to linear light when sampled in the linear colour space;
    // false for data (masks, lookup tables, noise), which is sampled as it is.
    bool srgb = true;

    Color32 pixel(int x, int y) const;  // clamped to the edges; y = 0 is the top row
};

// A texture of the given pixels; a size that does not match the pixel count logs one line and gives the
// magenta placeholder.
std::shared_ptr<Texture> makeTexture(int width, int height, std::vector<Color32> pixels, std::string name = "Texture");
std::shared_ptr<Texture> makeSolidTexture(Color32 color, std::string name = "Solid");
// The visible stand-in for a missing or unreadable image: 2 x 2 magenta.
std::shared_ptr<Texture> placeholderTexture();
// An image asset (PNG, JPEG, TGA, BMP: whatever stb_image reads) as RGBA8. A missing or unreadable
// image logs one line and gives the placeholder.
std::shared_ptr<Texture> loadTexture(std::string_view assetPath);
// The same from image bytes in memory; `label` names the source in the log line.
std::shared_ptr<Texture> decodeTexture(std::string_view bytes, std::string_view label);

}  // namespace eng
