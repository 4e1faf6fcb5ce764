/*
 * Keeps a timed list of places the object has passed and turns it into a ribbon mesh. lateUpdate
 * drops old points, adds a new one and rebuilds the line; mesh() builds the geometry from that
 * line only when asked, at most once per change.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/enabled_list.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace eng {

void TrailRenderer::onEnable() { detail::addEnabled(this); }

void TrailRenderer::onDisable() {
    detail::removeEnabled(this);
    visible_ = false;
}

void TrailRenderer::clear() {
    points_.clear();
    ribbon_.clear();
    dirty_ = true;
}

Vec3 TrailRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::lateUpdate() {
    const double now = Time::time();
    // Points are appended in time order, so the first one still young enough marks where the kept
    // part begins.
    const auto alive = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.time <= time; });
    points_.erase(points_.begin(), alive);
    const Vec3 here = transform().position();
    if (emitting && (points_.empty() || distance(points_.back().position, here) >= minVertexDistance))
        points_.push_back({here, now});
    ribbon_.clear();
    // Skipped when the object stands exactly on the newest point, which would otherwise appear
    // twice in a row.
    if (emitting && !points_.empty() && !(points_.back().position == here)) ribbon_.push_back(here);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) ribbon_.push_back(it->position);
    dirty_ = true;
}

const Mesh& TrailRenderer::mesh() {
    if (dirty_) {
        detail::buildRibbon(*mesh_, ribbon_, startWidth, endWidth, startColor, endColor);
        mesh_->name = "Trail";
        dirty_ = false;
    }
    return *mesh_;
}

const Material& TrailRenderer::drawMaterial() {
    if (!material) {
        material = std::make_shared<Material>("line", "Trail");
        material->renderQueue = kQueueTransparent;
    }
    return *material;
}

Bounds TrailRenderer::worldBounds() {
    Bounds box = mesh().bounds();
    // The margin is the wider end's full width; fabs keeps a negative width from shrinking the
    // box.
    box.expand(std::max(std::fabs(startWidth), std::fabs(endWidth)));
    return box;
}

}  // namespace eng
