#pragma once
// Built-in meshes for tools, tests and quick scenes.
#include <memory>

#include "platform/render/mesh.h"

namespace eng {

// A cube of the given edge centred on the origin: 24 vertices (flat normals, 0..1 UVs on every face).
std::shared_ptr<Mesh> makeCubeMesh(float size = 1);
// A flat square in the XZ plane facing +Y, centred on the origin.
std::shared_ptr<Mesh> makePlaneMesh(float size = 10);

}  // namespace eng
