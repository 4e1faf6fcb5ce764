#pragma once
// Hooks a render device into a world's frame loop: at the render point of each frame the front end builds
// the frame (culling, sorting) and the device draws and shows it, with the UI's draw list on top.
#include "platform/render/frame.h"
#include "platform/render/render_device.h"
#include "platform/scene/engine_system.h"

namespace eng {

class World;

class RenderSystem : public EngineSystem {
public:
    RenderSystem(World& world, RenderDevice& device) : world_(world), device_(device) {}

    void onRender() override;
    // The UI draw list drawn over each frame (the UI system builds it earlier in the same render point);
    // null draws none. It must outlive this system or be unset first.
    void setOverlay(const UiDrawList* overlay) { overlay_ = overlay; }
    RenderDevice& device() const { return device_; }
    // The frame handed to the device last.
    const FrameData& lastFrame() const { return frame_; }

private:
    World& world_;
    RenderDevice& device_;
    FrameData frame_;
    const UiDrawList* overlay_ = nullptr;
};

// Registers Camera, MeshRenderer, Light, LineRenderer and the effect renderers with the engine.
void registerRenderTypes();

}  // namespace eng
