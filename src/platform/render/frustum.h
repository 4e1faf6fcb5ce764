#pragma once
// The six planes of a view volume, taken from a view-projection matrix, for culling boxes.
#include <array>

#include "platform/math/geometry.h"
#include "platform/math/mat4.h"

namespace eng {

struct Frustum {
    std::array<Plane, 6> planes;  // normals point inside

    static Frustum fromViewProjection(const Mat4& viewProjection);
    // True unless the box lies wholly outside one plane (a box near a corner may pass: conservative).
    bool intersects(const Bounds& box) const;
};

}  // namespace eng
