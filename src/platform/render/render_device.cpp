/*
 * Picks a render backend and implements the two that need no GL. createRenderDevice() works down
 * from the requested kind and ends at the null device, which needs no context. Every device
 * registers itself as the active one in the base constructor. RecordingDevice keeps a copy of each
 * frame it is given, replacing the last.
 */
#include "platform/render/render_device.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/render/backends.h"
#include "platform/render/recording_device.h"

namespace eng {

namespace {
RenderDevice* activeDevice = nullptr;

// The null backend: draws nothing and has no pixels; the front end still culls, so visibility flags and
// frame timing behave as with a real renderer.
class NullDevice : public RenderDevice {
public:
    NullDevice(int width, int height) : width_(width), height_(height) {}
    RenderBackendKind kind() const override { return RenderBackendKind::Null; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void render(const FrameData&) override {}
    void resize(int width, int height) override {
        width_ = std::max(1, width);
        height_ = std::max(1, height);
    }

private:
    int width_;
    int height_;
};
}  // namespace

std::string_view backendName(RenderBackendKind kind) {
    switch (kind) {
        case RenderBackendKind::Window: return "window";
        case RenderBackendKind::Offscreen: return "offscreen";
        case RenderBackendKind::Null: return "null";
        case RenderBackendKind::Recording: return "recording";
    }
    // Reached only by a value outside the enum. Having no default case lets compilers warn when a
    // new kind is not handled.
    return "?";
}

Color32 PixelImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Widened before multiplying, so the index of a large image does not overflow int.
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

RenderDevice::RenderDevice() { activeDevice = this; }

RenderDevice::~RenderDevice() {
    // Destroying an older device leaves a newer one active. Destroying the active one leaves null,
    // even if an older device still exists.
    if (activeDevice == this) activeDevice = nullptr;
}

RenderDevice* RenderDevice::active() { return activeDevice; }

void RecordingDevice::render(const FrameData& frame) {
    last_ = frame;
    if (frame.overlay) {
        overlay_ = *frame.overlay;
        // The copied frame still points at the caller's draw list, which may change or go away, so
        // it is redirected to the copy held here.
        last_.overlay = &overlay_;
    }
    ++frames_;
}

void RecordingDevice::resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

int RecordingDevice::drawCalls() const {
    std::size_t n = 0;
    // Counts camera draws only; full-screen commands and the overlay are left out.
    for (const CameraPass& p : last_.passes) n += p.draws.size();
    return static_cast<int>(n);
}

namespace detail {
std::unique_ptr<RenderDevice> makeNullDevice(int width, int height) {
    return std::make_unique<NullDevice>(width, height);
}
}  // namespace detail

std::unique_ptr<RenderDevice> createRenderDevice(RenderBackendKind kind, int width, int height) {
    // Clamped before any backend is made, since the null and recording constructors store the size
    // as given.
    width = std::max(1, width);
    height = std::max(1, height);
    if (kind == RenderBackendKind::Recording) return std::make_unique<RecordingDevice>(width, height);
    std::string why;
    if (kind == RenderBackendKind::Window) {
        if (auto d = detail::makeWindowDevice(width, height, why)) return d;
        log::warning("Renderer: no window (" + why + "); rendering offscreen");
        // Changing the kind lets the next block try offscreen, so a failed window can lead to two
        // warnings before the null device is returned.
        kind = RenderBackendKind::Offscreen;
    }
    if (kind == RenderBackendKind::Offscreen) {
        if (auto d = detail::makeOffscreenDevice(width, height, why)) return d;
        log::warning("Renderer: no offscreen OpenGL ES 3.0 context (" + why + "); using the null renderer");
    }
    return detail::makeNullDevice(width, height);
}

}  // namespace eng
