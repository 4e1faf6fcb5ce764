#pragma once
// Debug shapes in world space: lines, rays, spheres and boxes that the renderer draws over the scene and
// the headless runner can record. A shape stays for `duration` seconds of frame time (0: this frame only)
// and is dropped by debugDraw::endFrame once its time is used up.
#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace eng {

enum class DebugShapeKind : uint8_t { Line, Ray, Sphere, Box };

struct DebugShape {
    DebugShapeKind kind = DebugShapeKind::Line;
    Vec3 a;  // line: start; ray: origin; sphere and box: centre
    Vec3 b;  // line: end; ray: direction times length; box: half-size; sphere: (radius, 0, 0)
    Quat rotation;  // box only
    Color color;
    float remaining = 0;  // seconds left after this frame
};

namespace debugDraw {

void line(Vec3 from, Vec3 to, Color color = Color::white(), float duration = 0);
// The drawn length is the length of `direction`.
void ray(Vec3 origin, Vec3 direction, Color color = Color::white(), float duration = 0);
void sphere(Vec3 center, float radius, Color color = Color::white(), float duration = 0);
void box(const Bounds& bounds, Color color = Color::white(), float duration = 0);
void box(Vec3 center, Vec3 extents, Quat rotation, Color color = Color::white(), float duration = 0);

// Everything to draw this frame, in the order it was added.
const std::vector<DebugShape>& shapes();
// Takes the frame time off every shape and drops those whose time is used up.
void endFrame(float deltaTime);
void clear();

}  // namespace debugDraw
}  // namespace eng
