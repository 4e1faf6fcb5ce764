/*
 * Makes volume textures from a flat pixel list and reads single voxels back on the CPU.
 * makeTexture3D accepts the list only if its length is exactly width * height * depth, and
 * otherwise returns a one-voxel magenta volume, never null. voxel() relies on that match when it
 * turns three coordinates into one index.
 */
#include "platform/render/texture3d.h"

#include "platform/core/log.h"
#include "platform/render/resource_id.h"

namespace eng {

Color32 Texture3D::voxel(int x, int y, int z) const {
    if (width <= 0 || height <= 0 || depth <= 0 || pixels.empty()) return {};
    x = mathf::clamp(x, 0, width - 1);
    y = mathf::clamp(y, 0, height - 1);
    z = mathf::clamp(z, 0, depth - 1);
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    // In a 4 x 4 x 4 volume, voxel (1, 2, 3) is at 1 + 4 * (2 + 4 * 3) = 57.
    return pixels[static_cast<std::size_t>(x) + w * (static_cast<std::size_t>(y) + h * static_cast<std::size_t>(z))];
}

std::shared_ptr<Texture3D> makeTexture3D(int width, int height, int depth, std::vector<Color32> pixels,
                                         std::string name) {
    auto t = std::make_shared<Texture3D>();
    // Set before the size check so that the placeholder gets an id too.
    t->id = detail::nextResourceId();
    const bool fits = width > 0 && height > 0 && depth > 0 &&
                      pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                           static_cast<std::size_t>(depth);
    if (!fits) {
        log::warning("Texture3D \"" + name + "\": " + std::to_string(pixels.size()) + " pixels do not fill " +
                     std::to_string(width) + " x " + std::to_string(height) + " x " + std::to_string(depth) +
                     "; using the placeholder");
        t->name = "Missing";
        t->width = t->height = t->depth = 1;
        t->pixels.assign(1, Color32{255, 0, 255, 255});
        return t;
    }
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    t->depth = depth;
    t->pixels = std::move(pixels);
    return t;
}

}  // namespace eng
