#pragma once
// MeshRenderer component: draws a mesh with one material per submesh (the last material serves any
// submesh beyond the list). Its enabled flag hides it without deactivating the object.
#include <memory>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace eng {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;

    void onEnable() override;
    void onDisable() override;

    // The first material (set: replaces the first one).
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void setMaterial(std::shared_ptr<Material> m);
    // The material drawing submesh `index`, or null when there is none.
    Material* materialFor(int submesh) const;
    // The mesh bounds in world space (an empty box at the object when there is no mesh).
    Bounds worldBounds() const;
    // Whether any camera saw it in the last rendered frame (set by the renderer, headless runs included).
    bool isVisible() const { return visible_; }

private:
    friend struct FrameBuilder;
    bool visible_ = false;
};

}  // namespace eng
