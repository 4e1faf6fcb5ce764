/*
 * Turns a block's lists of buildings and boxes into one mesh with colours stored per vertex, and
 * attaches it to the block's object. CityBlock::awake starts the work, buildCityBlockMesh checks
 * the colour indices and feeds the entries to BlockMeshBuilder, and the builder reduces each shape
 * to calls of face. Colour checks have to come before the builder, because it indexes the palette
 * directly. The finished arrays are moved into the mesh, so a builder serves for one mesh.
 */
#include "render/city_block.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace game {

namespace {

// Window bands start above the shop floor and keep clear of the roof edge and the wall corners.
constexpr float kGroundFloor = 3.5f;
// Height kept free of window rows below the roof.
constexpr float kRoofMargin = 1.5f;
constexpr float kBandHeight = 1.3f;
// Taken off each end of a band: a wall 10 wide has a half-width of 5, so its band reaches 4.2 to
// either side of the middle.
constexpr float kBandCornerInset = 0.8f;
constexpr float kBandOffset = 0.06f;  // in front of the wall, so the band never fights it for depth

// Collects the geometry of one block. positions, normals and colors run in parallel, one entry per
// vertex, and must grow together. The palette is held by reference, so the block has to outlive
// the builder.
struct BlockMeshBuilder {
    const std::vector<eng::Color>& palette;
    std::vector<eng::Vec3> positions, normals;
    std::vector<eng::Color> colors;
    std::vector<uint32_t> indices;

    // A rectangle around `center` spanned by half-axes u and v, wound to face along `normal`.
    void face(int colour, eng::Vec3 center, eng::Vec3 normal, eng::Vec3 u, eng::Vec3 v) {
        // Index of this face's first vertex; the second face of a mesh starts at 4 and uses
        // vertices 4 to 7. Faces share no vertices, because neighbours at an edge need different
        // normals.
        const auto base = static_cast<uint32_t>(positions.size());
        const eng::Vec3 corners[4] = {center - u - v, center - u + v, center + u + v, center + u - v};
        for (const eng::Vec3& c : corners) {
            positions.push_back(c);
            normals.push_back(normal);
            colors.push_back(palette[static_cast<std::size_t>(colour)]);
        }
        // The corners run around the rectangle, but their direction depends on the order of u and
        // v. The cross product here is 4 (v × u): for a box's top, z × x points up and the order
        // stays, while for the +x side z × y points to -x and the order is flipped. Callers can
        // therefore pass the half-axes in either order.
        const bool facesNormal = eng::dot(eng::cross(corners[1] - corners[0], corners[2] - corners[0]), normal) > 0;
        const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
        const uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
        for (uint32_t i : facesNormal ? order : flipped) indices.push_back(base + i);
    }

    // Top and four sides of a box.
    void box(int colour, eng::Vec3 center, eng::Vec3 size) {
        const eng::Vec3 h = size * 0.5f;
        const eng::Vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
        face(colour, center + y, eng::Vec3::up(), x, z);
        face(colour, center + x, eng::Vec3::right(), y, z);
        face(colour, center - x, -eng::Vec3::right(), y, z);
        face(colour, center + z, eng::Vec3::forward(), x, y);
        face(colour, center - z, -eng::Vec3::forward(), x, y);
    }

    // One window band around the four walls of a building, its middle at height `y`.
    void windowBand(int colour, const CityBuilding& b, float y) {
        // The footprint is a 2D vector, so its y component is the depth along z and not a height.
        const float hx = b.size.x * 0.5f, hz = b.size.y * 0.5f;
        const eng::Vec3 c{b.center.x, y, b.center.y};
        const eng::Vec3 v{0, kBandHeight * 0.5f, 0};
        // The lower limit keeps the half-length positive on narrow walls: a width of 1 would give
        // 0.5 - 0.8 = -0.3, and 0.1 is used instead.
        const eng::Vec3 alongX{std::max(hx - kBandCornerInset, 0.1f), 0, 0};
        const eng::Vec3 alongZ{0, 0, std::max(hz - kBandCornerInset, 0.1f)};
        face(colour, c + eng::Vec3{0, 0, hz + kBandOffset}, eng::Vec3::forward(), alongX, v);
        face(colour, c - eng::Vec3{0, 0, hz + kBandOffset}, -eng::Vec3::forward(), alongX, v);
        face(colour, c + eng::Vec3{hx + kBandOffset, 0, 0}, eng::Vec3::right(), alongZ, v);
        face(colour, c - eng::Vec3{hx + kBandOffset, 0, 0}, -eng::Vec3::right(), alongZ, v);
    }

    void building(const CityBuilding& b, int windowColour) {
        // Centred at half its height, so the walls start at 0 in the block's space.
        box(b.color, {b.center.x, b.height * 0.5f, b.center.y}, {b.size.x, b.height, b.size.y});
        if (b.windowRows <= 0) return;
        // Rows share the wall between the shop floor and the roof margin evenly.
        const float span = std::max(b.height - kGroundFloor - kRoofMargin, kBandHeight);
        // A height of 20 with 3 rows gives a span of 15 and a step of 5, and the half step below
        // puts the band middles at 6, 11 and 16. Once the step is smaller than kBandHeight,
        // neighbouring bands overlap.
        const float step = span / static_cast<float>(b.windowRows);
        for (int row = 0; row < b.windowRows; ++row)
            windowBand(windowColour, b, kGroundFloor + step * (static_cast<float>(row) + 0.5f));
    }
};

// Every block shares one white lit material; the colours live in the vertices.
std::shared_ptr<eng::Material> cityMaterial() {
    // Created on the first call and kept by this static, so it outlives the blocks that use it.
    static const std::shared_ptr<eng::Material> material = std::make_shared<eng::Material>("lit", "City");
    return material;
}

// Guards the unchecked palette access in face. The sign is tested first, because a negative index
// cast to size_t would become a huge number.
bool validColour(const CityBlock& block, int colour, const std::string& what) {
    if (colour >= 0 && static_cast<std::size_t>(colour) < block.palette.size()) return true;
    eng::log::warning("CityBlock " + block.gameObject().name() + ": " + what + " has colour " + std::to_string(colour) +
                      " outside the palette of " + std::to_string(block.palette.size()) + "; skipped");
    return false;
}

}  // namespace

std::shared_ptr<eng::Mesh> buildCityBlockMesh(const CityBlock& block) {
    BlockMeshBuilder builder{block.palette, {}, {}, {}, {}};
    // Checked once per block, so a bad window colour logs one line however many buildings there
    // are. A block without buildings skips the check and doesn't warn about a colour it has no use
    // for.
    const bool windowsDrawn = block.buildings.empty() || validColour(block, block.windowColor, "the window colour");
    for (std::size_t i = 0; i < block.buildings.size(); ++i) {
        // A copy, since the block is const and windowRows may be cleared below; the walls are
        // still drawn when the window colour is bad.
        CityBuilding b = block.buildings[i];
        if (!validColour(block, b.color, "building " + std::to_string(i))) continue;
        if (!windowsDrawn) b.windowRows = 0;
        builder.building(b, block.windowColor);
    }
    for (std::size_t i = 0; i < block.boxes.size(); ++i) {
        const CityBox& b = block.boxes[i];
        if (validColour(block, b.color, "box " + std::to_string(i))) builder.box(b.color, b.center, b.size);
    }
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = block.gameObject().name();
    mesh->setPositions(std::move(builder.positions));
    mesh->setNormals(std::move(builder.normals));
    mesh->setColors(std::move(builder.colors));
    mesh->setTriangles(std::move(builder.indices));
    return mesh;
}

void CityBlock::awake() {
    // No index can be valid in an empty palette, so one warning here replaces one for each entry,
    // and no renderer is added.
    if (palette.empty()) {
        eng::log::warning("CityBlock " + gameObject().name() + ": empty palette; nothing drawn");
        return;
    }
    // A renderer already on the object is reused, and its mesh and material are replaced.
    eng::MeshRenderer* renderer = gameObject().getComponent<eng::MeshRenderer>();
    if (!renderer) renderer = gameObject().addComponent<eng::MeshRenderer>();
    renderer->mesh = buildCityBlockMesh(*this);
    renderer->setMaterial(cityMaterial());
}

}  // namespace game
