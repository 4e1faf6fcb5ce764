#pragma once
// LineRenderer component: a polyline drawn as a ribbon that always faces the camera, its width and colour
// blending from the start to the end along its length. Its material uses the "line" shader (a default one
// is made when none is set).
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace eng {

class LineRenderer : public Component {
public:
    bool useWorldSpace = true;  // false: the points move with the object
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    std::shared_ptr<Material> material;

    void onEnable() override;
    void onDisable() override;

    void setPositions(std::vector<Vec3> points);
    void setPosition(int index, Vec3 point);  // out of range: ignored
    void setPositionCount(int count);          // new points start at the origin
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vec3 getPosition(int index) const;  // out of range: the origin

    // The ribbon mesh for the current points and settings (rebuilt when they changed), and the material
    // it draws with.
    const Mesh& mesh();
    const Material& drawMaterial();
    Bounds worldBounds();
    bool isVisible() const { return visible_; }

private:
    friend struct FrameBuilder;
    struct Built {
        float startWidth = -1, endWidth = -1;
        Color startColor, endColor;
        bool operator==(const Built&) const = default;
    };
    std::vector<Vec3> points_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    Built built_;
    bool pointsChanged_ = true;
    bool visible_ = false;
};

namespace detail {
// The camera-facing ribbon through `points` for the "line" shader (also the trail renderer's), width and
// colour blending from the first point to the last by distance along it.
void buildRibbon(Mesh& mesh, const std::vector<Vec3>& points, float startWidth, float endWidth, Color startColor,
                 Color endColor);
}  // namespace detail

}  // namespace eng
