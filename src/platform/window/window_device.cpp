// The windowed backend: a resizable SDL window with an OpenGL ES 3.0 context and vsync. The renderer draws
// into its own target, which is stretched onto the window at present time.
#include <SDL.h>

#include <string>

#include "platform/core/app_services.h"
#include "platform/render/backends.h"
#include "platform/render/gl_renderer.h"

namespace eng::detail {

namespace {

// Holds the window, its GL context and the renderer. The other methods use renderer_ and window_
// unchecked, so they need an open that returned true.
class WindowDevice : public RenderDevice {
public:
    // Tears down in the reverse order of open. Each step checks its own handle or flag, so a
    // device whose open failed halfway is released correctly too.
    ~WindowDevice() override {
        if (context_) {
            SDL_GL_MakeCurrent(window_, context_);
            // The renderer has to go while its context still exists and is current. Left to member
            // destruction, it would outlive the context deleted on the next line.
            renderer_.reset();
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // On failure puts the reason in why and returns false, leaving whatever was already created to
    // the destructor.
    bool open(int width, int height, std::string& why) {
        // EGL on X11 too, so the same GLES library serves the window and the offscreen backend.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(why, "SDL video");
        videoStarted_ = true;
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both calls.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // depth lives in the renderer's own target
        window_ = SDL_CreateWindow("Metro Cop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return fail(why, "window");
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return fail(why, "OpenGL ES 3.0 context");
        // An interval of 1 waits for vertical sync; a driver that refuses it gets 0, immediate
        // swaps, and opening still succeeds.
        if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
        // On a high-DPI display the drawable can have more pixels than the requested width and
        // height, so the renderer is sized from the queried values.
        drawableSize();
        renderer_ = std::make_unique<GlRenderer>();
        if (!renderer_->init(drawableWidth_, drawableHeight_)) {
            why = "the context cannot render";
            return false;
        }
        return true;
    }

    RenderBackendKind kind() const override { return RenderBackendKind::Window; }
    int width() const override { return renderer_->width(); }
    int height() const override { return renderer_->height(); }

    // Asks for the drawable size every frame, so a resize or fullscreen switch reaches the
    // renderer without any event handling here.
    void beginFrame() override {
        SDL_GL_MakeCurrent(window_, context_);
        drawableSize();
        renderer_->resize(drawableWidth_, drawableHeight_);
    }
    void render(const FrameData& frame) override { renderer_->render(frame); }
    void present() override {
        renderer_->blitTo(0, drawableWidth_, drawableHeight_);
        SDL_GL_SwapWindow(window_);
    }
    bool readPixels(PixelImage& out) override { return renderer_->readPixels(out); }

    void setFullscreen(bool on) override {
        // SDL returns 0 on success, so a refused switch leaves fullscreen_ at its old value.
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    }
    bool fullscreen() const override { return fullscreen_; }

private:
    static bool fail(std::string& why, const char* what) {
        why = std::string(what) + ": " + SDL_GetError();
        return false;
    }

    void drawableSize() {
        SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
        // A drawable with a zero side is not published, so the last positive screen size stays in
        // force.
        if (drawableWidth_ > 0 && drawableHeight_ > 0) setScreenSize(drawableWidth_, drawableHeight_);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool videoStarted_ = false;
    bool fullscreen_ = false;
};

}  // namespace

// Returns null when open fails; the half-built device is destroyed on that return, while why keeps
// the reason.
std::unique_ptr<RenderDevice> makeWindowDevice(int width, int height, std::string& why) {
    auto device = std::make_unique<WindowDevice>();
    if (!device->open(width, height, why)) return nullptr;
    return device;
}

}  // namespace eng::detail
