#pragma once
// Render targets: RGBA8 images the GPU draws into (full-screen passes, copies), with no mipmaps and
// clamped sampling. A target is only a description here; the GL backend makes its storage on first use
// and drops it when the last holder lets go. Temporary targets come from a pool, so passes that take and
// release one every frame allocate nothing once warm.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

struct RenderTexture {
    std::string name = "RenderTexture";
    int width = 0;
    int height = 0;
    bool depth = false;     // with a depth and stencil buffer (a camera draws its geometry into it)
    bool bilinear = true;   // sampling filter; false: nearest texel
    uint64_t id = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

// Sizes below 1 become 1.
RenderTexturePtr makeRenderTexture(int width, int height, std::string name = "RenderTexture");

// A pooled target of this size; hand it back with releaseTemporary when the pass is done with it.
// Released targets that nobody asks for again for a few seconds of frames are dropped.
RenderTexturePtr getTemporary(int width, int height, bool depth = false);
void releaseTemporary(const RenderTexturePtr& target);
// Pooled targets, taken and free (for tests and the inspector).
int temporaryCount();

}  // namespace eng
