/*
 * Builds CPU-side textures from raw pixels, one colour, encoded image bytes or an asset path. The
 * functions form a chain: loadTexture reads the file, decodeTexture turns its bytes into pixels,
 * and makeTexture checks the count and takes over the buffer. A failure at any step returns
 * placeholderTexture instead of null, so callers need no null check. Each call makes a separate
 * object, placeholders included, with its id taken from nextResourceId.
 */
#include "platform/render/texture.h"

#include <stb_image.h>

#include <string>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/render/resource_id.h"

namespace eng {

// An empty texture gives a default Color32. In a 2 x 2 texture, (-3, 5) clamps to (0, 1) and reads
// index 1 * 2 + 0 = 2.
Color32 Texture::pixel(int x, int y) const {
    if (width <= 0 || height <= 0 || pixels.empty()) return {};
    x = mathf::clamp(x, 0, width - 1);
    y = mathf::clamp(y, 0, height - 1);
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

std::shared_ptr<Texture> placeholderTexture() {
    constexpr Color32 magenta{255, 0, 255, 255};
    auto t = std::make_shared<Texture>();
    t->name = "Missing";
    t->width = 2;
    t->height = 2;
    t->pixels.assign(4, magenta);
    t->id = detail::nextResourceId();
    return t;
}

std::shared_ptr<Texture> makeTexture(int width, int height, std::vector<Color32> pixels, std::string name) {
    // The signs are tested first because a negative size would turn into a huge std::size_t.
    // Multiplying as std::size_t also keeps large sizes from overflowing int.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        log::warning("Texture \"" + name + "\": " + std::to_string(pixels.size()) + " pixels do not fill " +
                     std::to_string(width) + " x " + std::to_string(height) + "; using the placeholder");
        return placeholderTexture();
    }
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    t->pixels = std::move(pixels);
    t->id = detail::nextResourceId();
    return t;
}

std::shared_ptr<Texture> makeSolidTexture(Color32 color, std::string name) {
    return makeTexture(1, 1, {color}, std::move(name));
}

std::shared_ptr<Texture> decodeTexture(std::string_view bytes, std::string_view label) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver four bytes per pixel whatever the file holds; `channels`
    // only receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        log::warning("Image \"" + std::string(label) + "\" could not be decoded (" + stbi_failure_reason() +
                     "); using the placeholder");
        return placeholderTexture();
    }
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]};
    // The pixels have been copied out by now, so stb_image's buffer can go.
    stbi_image_free(data);
    return makeTexture(w, h, std::move(pixels), std::string(label));
}

std::shared_ptr<Texture> loadTexture(std::string_view assetPath) {
    const auto bytes = readAssetText(assetPath);  // logs the missing file itself
    if (!bytes) return placeholderTexture();
    return decodeTexture(*bytes, assetPath);
}

}  // namespace eng
