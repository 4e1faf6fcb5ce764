/*
 * Reads a device's pixels into a PixelImage and writes them out as a PNG. The overload without a
 * device looks up the active one and calls the other, which ends in writePNG(); whichever step
 * fails logs one warning and returns false.
 */
#include "platform/render/screenshot.h"

#include <stb_image_write.h>

#include "platform/core/log.h"

namespace eng {

bool writePNG(const std::string& path, const PixelImage& image) {
    // The writer gets a raw pointer and no length, so the buffer must match the size exactly: 4 x
    // 2 needs 8 pixels. Casting before multiplying avoids int overflow in the product.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        log::warning("Screenshot \"" + path + "\": the image is empty; nothing written");
        return false;
    }
    // The pixels are passed as four one-byte channels with rows width * 4 bytes apart.
    static_assert(sizeof(Color32) == 4);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        log::warning("Screenshot \"" + path + "\" could not be written");
        return false;
    }
    return true;
}

bool saveScreenshotPNG(RenderDevice& device, const std::string& path) {
    PixelImage image;
    if (!device.readPixels(image)) {
        log::warning("Screenshot \"" + path + "\": the " + std::string(backendName(device.kind())) +
                     " renderer has no pixels; nothing written");
        return false;
    }
    return writePNG(path, image);
}

bool saveScreenshotPNG(const std::string& path) {
    RenderDevice* device = RenderDevice::active();
    if (!device) {
        log::warning("Screenshot \"" + path + "\": no renderer is running; nothing written");
        return false;
    }
    return saveScreenshotPNG(*device, path);
}

}  // namespace eng
