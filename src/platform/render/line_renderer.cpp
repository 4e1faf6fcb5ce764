/*
 * Builds the ribbon mesh for a line and keeps it until its points, widths or colours change.
 * Setters mark the points as changed, and mesh() compares the public style fields with those of
 * the last build, so edits are picked up on the next call. worldBounds() goes through mesh() too
 * and so may trigger a rebuild.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/enabled_list.h"
#include "platform/scene/transform.h"

namespace eng {

namespace detail {

// Two vertices per point, on either side of the line. The shader pushes each one sideways by its signed
// half width (UV y) across the direction of the line (the normal stream), facing the camera. The mesh is
// rewritten in place: trails and lines change every frame.
void buildRibbon(Mesh& mesh, const std::vector<Vec3>& points, float startWidth, float endWidth, Color startColor,
                 Color endColor) {
    const std::size_t n = points.size();
    float total = 0;
    for (std::size_t i = 1; i < n; ++i) total += distance(points[i - 1], points[i]);
    // Points that all coincide give no length; dividing by 1 instead keeps t at 0.
    if (total <= 0) total = 1;
    MeshRewrite out(mesh);
    float along = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) along += distance(points[i - 1], points[i]);
        // Inner points take the direction from their previous to their next neighbour, which
        // smooths the corner; the two ends use their only segment.
        const Vec3 direction = normalize(points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]);
        // Progress goes by distance, not point count: with segments of 1 and 3, the middle point
        // gets t = 0.25.
        const float t = along / total;
        const float half = mathf::lerp(startWidth, endWidth, t) * 0.5f;
        const Color color = lerp(startColor, endColor, t);
        for (float side : {-1.0f, 1.0f}) {
            out.positions.push_back(points[i]);
            out.normals.push_back(direction);
            out.uvs.push_back({t, side * half});
            out.colors.push_back(color);
        }
        if (i + 1 < n) {
            // Each segment joins this point's pair to the next one's: for i = 1 the triangles are
            // 2, 3, 5 and 2, 5, 4.
            const auto a = static_cast<uint32_t>(i * 2), b = a + 1, c = a + 3, d = a + 2;
            out.indices.insert(out.indices.end(), {a, b, c, a, c, d});
        }
    }
}

}  // namespace detail

void LineRenderer::onEnable() { detail::addEnabled(this); }

void LineRenderer::onDisable() {
    detail::removeEnabled(this);
    visible_ = false;
}

void LineRenderer::setPositions(std::vector<Vec3> points) {
    points_ = std::move(points);
    pointsChanged_ = true;
}

void LineRenderer::setPosition(int index, Vec3 point) {
    if (index < 0 || index >= positionCount()) return;
    points_[static_cast<std::size_t>(index)] = point;
    pointsChanged_ = true;
}

void LineRenderer::setPositionCount(int count) {
    points_.resize(static_cast<std::size_t>(std::max(0, count)));
    pointsChanged_ = true;
}

Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<std::size_t>(index)];
}

const Mesh& LineRenderer::mesh() {
    const Built now{startWidth, endWidth, startColor, endColor};
    if (pointsChanged_ || !(now == built_)) {
        detail::buildRibbon(*mesh_, points_, startWidth, endWidth, startColor, endColor);
        mesh_->name = "Line";
        built_ = now;
        pointsChanged_ = false;
    }
    return *mesh_;
}

const Material& LineRenderer::drawMaterial() {
    if (!material) material = std::make_shared<Material>("line", "Line");
    return *material;
}

Bounds LineRenderer::worldBounds() {
    Bounds box = mesh().bounds();
    // The mesh positions lie on the centre line, as the shader does the widening, so the box needs
    // room for the width.
    box.expand(std::max(std::fabs(startWidth), std::fabs(endWidth)));
    if (useWorldSpace) return box;
    const Mat4& m = transform().localToWorldMatrix();
    Bounds world{multiplyPoint3x4(m, box.center), {}};
    // A rotated box no longer lines up with the world axes, so all eight corners are transformed
    // and enclosed.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        world.encapsulate(multiplyPoint3x4(m, box.center + scale(box.extents, sign)));
    }
    return world;
}

}  // namespace eng
