#pragma once
// The moving piece of the engine showcase scene: bobs its object by `offset` and back with a looping,
// eased tween, and reports its height in the developer overlay (F1) every frame.
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace eng {

class ShowcaseMotion : public Component {
public:
    Vec3 offset{0, 1, 0};  // local, from where the object starts
    float duration = 1.2f;  // seconds one way

    void start() override;
    void update() override;
};

}  // namespace eng
