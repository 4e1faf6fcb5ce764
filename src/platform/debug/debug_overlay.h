#pragma once
// The developer overlay: immediate-mode windows (Dear ImGui) over the game with this frame's debug text
// (debug_text.h), the scene's object hierarchy and an inspector of the selected object, whose transform
// and registered component settings (numbers, flags, vectors, colours, texts) can be edited while the
// game runs. F1 shows and hides it. It reads the mouse and keys from our input layer, so scripted input
// drives it too, and it is drawn by the GL backends only: the application makes it only when frames are
// drawn. One overlay exists at a time.
#include <memory>

#include "platform/scene/engine_system.h"

namespace eng {

class World;

class DebugOverlaySystem : public EngineSystem {
public:
    explicit DebugOverlaySystem(World& world);
    ~DebugOverlaySystem() override;
    DebugOverlaySystem(const DebugOverlaySystem&) = delete;
    DebugOverlaySystem& operator=(const DebugOverlaySystem&) = delete;

    int priority() const override { return -800; }  // after the UI builds its list, before the frame is drawn
    void onRender() override;
    void onFrameEnd() override;

    bool visible() const;
    void setVisible(bool visible);
    // The object the inspector shows; null shows none.
    void select(GameObject* object);
    GameObject* selected() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
