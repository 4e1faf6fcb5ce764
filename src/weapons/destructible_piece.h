#pragma once
// DestructiblePiece: one piece of a prop's broken copy, written by the fracture tool. It carries its own
// mesh (vertices in its object's space, one triangle list and colour per submesh, the cut faces
// in their own submesh) and builds it into a MeshRenderer when created; a MeshCollider on the piece gets
// the same vertices as its convex hull.
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace eng {
class Mesh;
}

namespace game {

struct PieceSubmesh {
    std::vector<int> triangles;  // three vertex indices per triangle
    eng::Color color = eng::Color::white();
};

class DestructiblePiece : public eng::Component {
public:
    std::vector<eng::Vec3> vertices;
    std::vector<eng::Vec3> normals;
    std::vector<eng::Vec2> uv;
    std::vector<PieceSubmesh> submeshes;

    void awake() override;
};

}  // namespace game
