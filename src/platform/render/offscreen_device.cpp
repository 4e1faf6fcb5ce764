// The offscreen backend: an OpenGL ES 3.0 context on Mesa's surfaceless EGL platform (no display server,
// no window), drawing into the renderer's framebuffer object.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <string>

#include "platform/render/backends.h"
#include "platform/render/gl_renderer.h"

namespace eng::detail {

namespace {

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

std::string eglErrorText() {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "EGL error 0x%04X", static_cast<unsigned>(eglGetError()));
    return buffer;
}

// One display for the life of the process: terminating it unloads Mesa's driver, which leaks on unload,
// and a second device would only initialise it again.
EGLDisplay surfacelessDisplay(std::string& why) {
    static EGLDisplay display = EGL_NO_DISPLAY;
    if (display != EGL_NO_DISPLAY) return display;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        why = "EGL has no eglGetPlatformDisplayEXT";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, &major, &minor)) {
        why = "no surfaceless EGL display (" + eglErrorText() + ")";
        return EGL_NO_DISPLAY;
    }
    display = candidate;
    return display;
}

class OffscreenDevice : public RenderDevice {
public:
    ~OffscreenDevice() override {
        if (context_ == EGL_NO_CONTEXT) return;
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
        renderer_.reset();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }

    bool open(int width, int height, std::string& why) {
        why_ = &why;
        display_ = surfacelessDisplay(why);
        if (display_ == EGL_NO_DISPLAY) return false;
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("OpenGL ES is not offered");
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1)
            return fail("no OpenGL ES 3 configuration");
        // Exactly 3.0: the same shaders and calls must run on the phones.
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) return fail("no OpenGL ES 3.0 context (" + eglErrorText() + ")");
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
            return fail("the context cannot be made current without a surface (" + eglErrorText() + ")");
        renderer_ = std::make_unique<GlRenderer>();
        if (!renderer_->init(width, height)) return fail("the context cannot render");
        return true;
    }

    RenderBackendKind kind() const override { return RenderBackendKind::Offscreen; }
    int width() const override { return renderer_->width(); }
    int height() const override { return renderer_->height(); }
    void beginFrame() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }
    void render(const FrameData& frame) override {
        renderer_->render(frame);
        // With no surface there is no swap to end the frame, and the driver would queue every frame's work
        // (and its memory) until a read-back.
        glFinish();
    }
    bool readPixels(PixelImage& out) override { return renderer_->readPixels(out); }
    void resize(int width, int height) override { renderer_->resize(width, height); }

private:
    bool fail(std::string why) {
        *why_ = std::move(why);
        return false;
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::unique_ptr<GlRenderer> renderer_;
    std::string* why_ = nullptr;
};

}  // namespace

std::unique_ptr<RenderDevice> makeOffscreenDevice(int width, int height, std::string& why) {
    auto device = std::make_unique<OffscreenDevice>();
    if (!device->open(width, height, why)) return nullptr;
    return device;
}

}  // namespace eng::detail
