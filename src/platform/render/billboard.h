#pragma once
// Billboard component: a quad of fixed world size at its object's position that always faces the camera
// (markers, glows, distant sprites). The object's rotation and scale do not change it. It draws its
// texture (white when none) times `color`, alpha blended or additive, through the "billboard" shader.
#include <memory>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/render/billboard_mesh.h"
#include "platform/scene/component.h"

namespace eng {

class Billboard : public Component {
public:
    Vec2 size{1, 1};  // world units, width and height
    Color color = Color::white();
    bool additive = false;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;  // null: one made from `texture` and `additive`

    void onEnable() override;
    void onDisable() override;

    // For the renderer (see ParticleSystem).
    const Mesh& mesh();
    const Material& drawMaterial();
    Mat4 drawMatrix() const;
    Bounds worldBounds() const;
    bool hasGeometry() const { return size.x > 0 && size.y > 0; }
    bool isVisible() const { return visible_; }

private:
    friend struct FrameBuilder;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    std::shared_ptr<Material> ownMaterial_;
    Vec2 builtSize_{-1, -1};
    Color builtColor_;
    bool visible_ = false;
};

}  // namespace eng
