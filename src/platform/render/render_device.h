#pragma once
// A render backend: draws the front end's FrameData. Backends: a desktop window with an OpenGL ES 3.0
// context, an offscreen OpenGL ES 3.0 context (no display server needed), the null backend (no GL at all)
// and the recording backend that keeps each frame for tests and benchmarks to inspect.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/frame.h"

namespace eng {

enum class RenderBackendKind { Window, Offscreen, Null, Recording };
std::string_view backendName(RenderBackendKind kind);

// Pixels read back from a render target, top row first.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    Color32 at(int x, int y) const;  // y = 0 is the top row; outside reads transparent black
};

class RenderDevice {
public:
    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    virtual RenderBackendKind kind() const = 0;
    // Size of the render target in pixels (a window's drawable size, refreshed at each frame start).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void beginFrame() {}
    virtual void render(const FrameData& frame) = 0;
    // Shows the frame (window swap); the rendered image stays readable until the next frame.
    virtual void present() {}
    // The last rendered image; false (nothing read) for backends without pixels.
    virtual bool readPixels(PixelImage& /*out*/) { return false; }
    // Resizes an offscreen target; windows follow their own size.
    virtual void resize(int /*width*/, int /*height*/) {}
    // Windowed backends only.
    virtual void setFullscreen(bool /*fullscreen*/) {}
    virtual bool fullscreen() const { return false; }

    // The device made last and still alive (screenshots read from it).
    static RenderDevice* active();
};

// Makes the backend asked for, falling back Window -> Offscreen -> Null with one log line per failure.
// Sizes below 1 become 1.
std::unique_ptr<RenderDevice> createRenderDevice(RenderBackendKind kind, int width, int height);

}  // namespace eng
