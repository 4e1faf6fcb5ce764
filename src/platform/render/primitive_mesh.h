#pragma once
// PrimitiveMesh: gives its object a built-in mesh (a cube or a ground plane) in one lit colour, so scene
// data can show simple geometry without mesh assets.
#include <string>

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace eng {

class PrimitiveMesh : public Component {
public:
    std::string shape = "Cube";  // "Cube" or "Plane"
    float size = 1;
    Color color = Color::white();

    void awake() override;
};

}  // namespace eng
