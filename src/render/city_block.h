#pragma once
// CityBlock: one block of the city drawn as a single low-poly mesh built from compact data when the block is
// created. Buildings get window rows on all four walls; everything else (pavements, road surfaces, lane
// marks, lawns, props) is a plain box. Palette colours go into the vertex colours and every block shares
// one material, so a block is a single draw call. Colliders are separate components on the block's
// children.
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace eng {
class Mesh;
}

namespace game {

// A building standing on the ground: footprint centre (x, z) and size (width along x, depth along z) in the
// block's space, roof height, palette index of its walls, and how many window rows its walls carry.
struct CityBuilding {
    eng::Vec2 center;
    eng::Vec2 size{10, 10};
    float height = 10;
    int color = 0;
    int windowRows = 0;
};

// A box in the block's space (centre and full size), drawn without its bottom face.
struct CityBox {
    eng::Vec3 center;
    eng::Vec3 size{1, 1, 1};
    int color = 0;
};

class CityBlock : public eng::Component {
public:
    std::vector<eng::Color> palette;
    int windowColor = 0;  // palette index of the window bands
    std::vector<CityBuilding> buildings;
    std::vector<CityBox> boxes;

    void awake() override;
};

// The block's mesh, coloured per vertex from the palette. Entries with a colour index outside the palette
// are skipped with one warning line each.
std::shared_ptr<eng::Mesh> buildCityBlockMesh(const CityBlock& block);

// Vertices a box and a building take in the mesh, for callers that size things up front.
constexpr int kBoxVertices = 20;  // five faces of four corners
constexpr int kWindowBandVertices = 16;  // one band around four walls
inline int buildingVertices(int windowRows) { return kBoxVertices + kWindowBandVertices * (windowRows > 0 ? windowRows : 0); }

}  // namespace game
