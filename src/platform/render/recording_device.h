#pragma once
// The recording backend: keeps a copy of the last frame it was given and counts frames and draws, so tests
// and benchmarks can check what the front end would have drawn. The last frame's overlay points at its
// own copy of the UI draw list.
#include "platform/render/render_device.h"
#include "platform/ui/ui_draw_list.h"

namespace eng {

class RecordingDevice : public RenderDevice {
public:
    RecordingDevice(int width, int height) : width_(width), height_(height) {}

    RenderBackendKind kind() const override { return RenderBackendKind::Recording; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void render(const FrameData& frame) override;
    void resize(int width, int height) override;

    const FrameData& lastFrame() const { return last_; }
    int framesRendered() const { return frames_; }
    // Draw calls of the last frame, over every camera.
    int drawCalls() const;

private:
    int width_;
    int height_;
    FrameData last_;
    UiDrawList overlay_;
    int frames_ = 0;
};

}  // namespace eng
