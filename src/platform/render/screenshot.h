#pragma once
// Screenshots: the last rendered frame of the active render device as a PNG file.
#include <string>

#include "platform/render/render_device.h"

namespace eng {

// False (with one log line) when the device has no pixels (null or recording backend) or the file cannot
// be written.
bool saveScreenshotPNG(const std::string& path);
bool saveScreenshotPNG(RenderDevice& device, const std::string& path);
bool writePNG(const std::string& path, const PixelImage& image);

}  // namespace eng
