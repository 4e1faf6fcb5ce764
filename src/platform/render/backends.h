#pragma once
// Constructors of the individual backends (private to the renderer); each gives null when it cannot start
// and says why in `why`.
#include <memory>
#include <string>

#include "platform/render/render_device.h"

namespace eng::detail {
std::unique_ptr<RenderDevice> makeWindowDevice(int width, int height, std::string& why);
std::unique_ptr<RenderDevice> makeOffscreenDevice(int width, int height, std::string& why);
std::unique_ptr<RenderDevice> makeNullDevice(int width, int height);
}  // namespace eng::detail
