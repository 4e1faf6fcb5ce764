#pragma once
// NavMeshObstacle: a moving cylinder or box that agents steer around (it cuts nothing out of the mesh).
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace eng {

class NavSystem;

enum class NavObstacleShape { Cylinder, Box };

class NavMeshObstacle : public Component {
public:
    NavObstacleShape shape = NavObstacleShape::Cylinder;
    Vec3 center;                  // local to the transform
    float radius = 0.5f;          // cylinder
    float height = 2.0f;          // cylinder
    Vec3 size{1.0f, 1.0f, 1.0f};  // box, local axes

    void onEnable() override;
    void onDisable() override;
    void onValidate() override;

    // Internal to the navigation package: the crowd sees the obstacle as circles along its long axis.
    struct Circle {
        Vec3 position;
        float radius;
        float height;
    };
    void circles(std::vector<Circle>& out) const;
    std::vector<int>& crowdIndices() { return indices_; }
    std::vector<Vec3>& lastPositions() { return last_; }

private:
    friend class NavSystem;
    NavSystem* system_ = nullptr;
    std::vector<int> indices_;
    std::vector<Vec3> last_;
};

}  // namespace eng
