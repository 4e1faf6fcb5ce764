#pragma once
// The OpenGL ES 3.0 drawing shared by the window and offscreen backends. It draws every frame into its
// own framebuffer object, so the image stays readable for screenshots after a window swap and the render
// size can differ from the window. The frame's UI overlay goes on top of its cameras (see gl_ui_pass.h),
// using the target's stencil for masks. The GL context must be current for every call, construction and
// destruction included.
#include <memory>

#include "platform/render/render_device.h"

namespace eng::detail {

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False (logged) when the context is not OpenGL ES 3 or the target cannot be made.
    bool init(int width, int height);
    void resize(int width, int height);
    int width() const;
    int height() const;
    void render(const FrameData& frame);
    bool readPixels(PixelImage& out);
    // Copies the image, stretched, onto the window's framebuffer (`target`, usually 0).
    void blitTo(unsigned target, int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::detail
