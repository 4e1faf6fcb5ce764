#include "platform/render/render_resolution.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/render/post_pass.h"

namespace eng {
namespace {

// While a resolution is set this pass is in the pipeline, so every camera draws into an image of its own,
// which the post step sizes by reducedImageSize and stretches onto the viewport. The pass itself adds no
// work.
class ReducedResolutionPass : public RenderPass {
public:
    ReducedResolutionPass() { event = 0; }
    void execute(RenderCommands&, const Camera&, const RenderTexturePtr&) override {}

    RenderResolution resolution;
};

ReducedResolutionPass& reducedPass() {
    static ReducedResolutionPass pass;
    return pass;
}

bool& resolutionSet() {
    static bool set = false;
    return set;
}

}  // namespace

void setRenderResolution(int width, int height) {
    if (width < 1 || height < 1) {
        log::warning("Render resolution " + std::to_string(width) + " x " + std::to_string(height) +
                     " refused; it must be at least 1 x 1");
        return;
    }
    reducedPass().resolution = {width, height};
    resolutionSet() = true;
    addRenderPass(reducedPass());
}

void clearRenderResolution() {
    removeRenderPass(reducedPass());
    reducedPass().resolution = {};
    resolutionSet() = false;
}

RenderResolution renderResolution() { return resolutionSet() ? reducedPass().resolution : RenderResolution{}; }

RenderResolution reducedImageSize(int viewportWidth, int viewportHeight, int screenWidth, int screenHeight) {
    if (!resolutionSet() || screenWidth < 1 || screenHeight < 1) return {viewportWidth, viewportHeight};
    const RenderResolution r = reducedPass().resolution;
    auto scaled = [](int viewport, int reduced, int full) {
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(viewport) * reduced / full)));
    };
    return {scaled(viewportWidth, r.width, screenWidth), scaled(viewportHeight, r.height, screenHeight)};
}

}  // namespace eng
