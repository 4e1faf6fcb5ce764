/*
 * Presents a moving obstacle to the crowd as upright circles. Enabling attaches the component to
 * its world's NavSystem and disabling detaches it. The cylinder and box settings share one output
 * path, circles(), which appends to the caller's vector without clearing it.
 */
#include "platform/nav/nav_obstacle.h"

#include <algorithm>
#include <cmath>

#include "platform/math/quat.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace eng {

namespace {
// A long box becomes a row of at most this many circles.
constexpr int kMaxBoxCircles = 4;
}  // namespace

void NavMeshObstacle::onEnable() {
    if (NavSystem* system = NavSystem::of(gameObject().world())) system->attach(*this);
}

void NavMeshObstacle::onDisable() {
    if (system_) system_->detach(*this);
}

void NavMeshObstacle::onValidate() {
    const NavMeshObstacle defaults;
    // Finiteness is tested first because std::max(NaN, 0.01f) returns NaN, and an infinite value
    // would pass too.
    radius = std::isfinite(radius) ? std::max(radius, 0.01f) : defaults.radius;
    height = std::isfinite(height) ? std::max(height, 0.01f) : defaults.height;
    size = isFinite(size) ? max(size, Vec3{0.01f, 0.01f, 0.01f}) : defaults.size;
    if (!isFinite(center)) center = defaults.center;
}

void NavMeshObstacle::circles(std::vector<Circle>& out) const {
    const Transform& t = transform();
    const Vec3 middle = t.transformPoint(center);
    const Vec3 scale = t.lossyScale();
    const float halfHeight = (shape == NavObstacleShape::Box ? size.y * std::fabs(scale.y) : height) * 0.5f;
    const Vec3 base{middle.x, middle.y - halfHeight, middle.z};  // the crowd measures agents from their feet
    if (shape == NavObstacleShape::Cylinder) {
        out.push_back({base, radius, height});
        return;
    }
    // Circles along the box's longer horizontal side, each covering its share of the footprint.
    const Vec3 half{std::fabs(size.x * scale.x) * 0.5f, 0, std::fabs(size.z * scale.z) * 0.5f};
    const bool alongX = half.x >= half.z;
    const float longHalf = alongX ? half.x : half.z, shortHalf = alongX ? half.z : half.x;
    // Half sides 3 and 1 give 3 circles with step 1, centred at -2, 0 and 2. Half sides 10 and 1
    // would ask for 10, are held to 4, and get step 2.5.
    const int count = std::clamp(static_cast<int>(std::ceil(longHalf / std::max(shortHalf, 0.01f))), 1, kMaxBoxCircles);
    const float step = longHalf / static_cast<float>(count);  // half the length each circle covers
    const Vec3 side = t.rotation() * (alongX ? Vec3::right() : Vec3::forward());
    // Flattened so that the row stays level when the box is tilted.
    const Vec3 axis = normalize(Vec3{side.x, 0, side.z});
    // Half the diagonal of one share, so each circle reaches the corners of its rectangle and the
    // row leaves no gap.
    const float circleRadius = std::sqrt(step * step + shortHalf * shortHalf);
    for (int i = 0; i < count; ++i) {
        const float offset = -longHalf + step * (2.0f * static_cast<float>(i) + 1.0f);
        out.push_back({base + axis * offset, circleRadius, size.y * std::fabs(scale.y)});
    }
}

}  // namespace eng
