#pragma once
// TrailRenderer component: a ribbon behind a moving object (tracers, skid streaks, light trails). Each
// frame, after all movement, the object's position joins the trail once it is `minVertexDistance` from
// the last kept point; points older than `time` seconds of game time fall off the tail. The ribbon faces
// the camera like a line renderer's, with `startWidth` and `startColor` at the object blending to
// `endWidth` and `endColor` at the tail by length. A pooled effect calls clear() when it is hidden, so it
// does not streak from its old place when shown again.
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/mat4.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace eng {

class TrailRenderer : public Component {
public:
    float time = 5;  // seconds a point stays
    float minVertexDistance = 0.1f;
    float startWidth = 0.5f;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    bool emitting = true;  // false: no new points; the trail shrinks away
    std::shared_ptr<Material> material;  // null: a transparent "line" material

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // Removes every point: the trail starts again from where the object is.
    void clear();
    // Kept points, oldest first (the object's own position is drawn as well while emitting).
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vec3 getPosition(int index) const;  // out of range: the origin

    // For the renderer (see ParticleSystem).
    const Mesh& mesh();
    const Material& drawMaterial();
    Mat4 drawMatrix() const { return Mat4::identity(); }
    Bounds worldBounds();
    bool hasGeometry() const { return ribbon_.size() >= 2; }
    bool isVisible() const { return visible_; }

private:
    friend struct FrameBuilder;
    struct Point {
        Vec3 position;
        double time = 0;
    };
    std::vector<Point> points_;  // oldest first
    std::vector<Vec3> ribbon_;   // the drawn line: the object's position (while emitting), then newest to oldest
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    bool dirty_ = true;
    bool visible_ = false;
};

}  // namespace eng
