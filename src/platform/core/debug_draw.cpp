/*
 * Keeps one process-wide list of shapes. The drawing calls turn their arguments into a DebugShape
 * and append it through add, shapes() hands out the list itself by reference, and endFrame ages
 * the entries and removes the expired ones.
 */
#include "platform/core/debug_draw.h"

#include <string>
#include <utility>

#include "platform/core/log.h"

namespace eng::debugDraw {

namespace {
// A runner that never ends its frames would otherwise grow the list without bound.
constexpr std::size_t kMaxShapes = 100000;
std::vector<DebugShape> list;
bool warnedFull = false;

void add(const DebugShape& shape) {
    if (list.size() >= kMaxShapes) {
        // The exchange sets the flag and returns its old value, so one warning is logged until
        // endFrame or clear resets it.
        if (!std::exchange(warnedFull, true))
            log::warning("Too many debug shapes (" + std::to_string(kMaxShapes) + "); new ones are dropped");
        return;
    }
    list.push_back(shape);
}
}  // namespace

void line(Vec3 from, Vec3 to, Color color, float duration) {
    add({DebugShapeKind::Line, from, to, {}, color, duration});
}

void ray(Vec3 origin, Vec3 direction, Color color, float duration) {
    add({DebugShapeKind::Ray, origin, direction, {}, color, duration});
}

void sphere(Vec3 center, float radius, Color color, float duration) {
    add({DebugShapeKind::Sphere, center, {radius, 0, 0}, {}, color, duration});
}

void box(const Bounds& bounds, Color color, float duration) {
    box(bounds.center, bounds.extents, Quat::identity(), color, duration);
}

void box(Vec3 center, Vec3 extents, Quat rotation, Color color, float duration) {
    add({DebugShapeKind::Box, center, extents, rotation, color, duration});
}

const std::vector<DebugShape>& shapes() { return list; }

void endFrame(float deltaTime) {
    for (DebugShape& s : list) s.remaining -= deltaTime;
    // A shape with duration 0.05 and frames of 0.02 goes to 0.03, 0.01, -0.01 and leaves at the
    // third call. The negated test also removes a NaN time.
    std::erase_if(list, [](const DebugShape& s) { return !(s.remaining > 0); });
    warnedFull = false;
}

void clear() {
    list.clear();
    warnedFull = false;
}

}  // namespace eng::debugDraw
