#pragma once
// Hooks a render device into a world's frame loop: at the render point of each frame the front end builds
// the frame (culling, sorting) and the device draws and shows it.
#include "platform/render/frame.h"
#include "platform/render/render_device.h"
#include "platform/scene/engine_system.h"

namespace eng {

class World;

class RenderSystem : public EngineSystem {
public:
    RenderSystem(World& world, RenderDevice& device) : world_(world), device_(device) {}

    void onRender() override;
    RenderDevice& device() const { return device_; }
    // The frame handed to the device last.
    const FrameData& lastFrame() const { return frame_; }

private:
    World& world_;
    RenderDevice& device_;
    FrameData frame_;
};

// Registers Camera, MeshRenderer, Light and LineRenderer with the engine.
void registerRenderTypes();

}  // namespace eng
