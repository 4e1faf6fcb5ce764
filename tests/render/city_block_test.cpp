// A city block's batched mesh from its compact data: vertex count, palette colours in the vertices, faces
// that point outwards, bad colour indices skipped with a line each.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "render/city_block.h"

namespace game {
namespace {

// Two walls colours and a glass colour; one building with two window rows, one plain box.
struct TinyBlock {
    eng::World world;
    eng::GameObject& object = world.createObject("Block 0-0");
    CityBlock* block = nullptr;

    TinyBlock() {
        object.setActive(false);
        block = object.addComponent<CityBlock>();
        block->palette = {eng::Color{0.8f, 0.7f, 0.6f, 1}, eng::Color{0.4f, 0.4f, 0.4f, 1}, eng::Color{0.1f, 0.2f, 0.3f, 1}};
        block->windowColor = 2;
        block->buildings = {CityBuilding{{0, 0}, {10, 8}, 12, 0, 2}};
        block->boxes = {CityBox{{0, 0.1f, 0}, {20, 0.2f, 20}, 1}};
    }
};

TEST(CityBlock, BuildsOneMeshColouredFromThePalette) {
    TinyBlock t;
    eng::LogCapture capture;
    t.object.setActive(true);
    EXPECT_TRUE(capture.lines().empty());
    const eng::MeshRenderer* renderer = t.object.getComponent<eng::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->mesh, nullptr);
    const eng::Mesh& mesh = *renderer->mesh;
    // Building walls and roof 20, two window bands of four quads 32, the box 20.
    EXPECT_EQ(mesh.positions().size(), 72u);
    EXPECT_EQ(mesh.positions().size(), static_cast<std::size_t>(buildingVertices(2) + kBoxVertices));
    EXPECT_EQ(mesh.normals().size(), mesh.positions().size());
    ASSERT_EQ(mesh.colors().size(), mesh.positions().size());
    ASSERT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(mesh.triangles(0).size(), 108u);  // eighteen faces of two triangles
    // Walls first, then the bands in the window colour, then the box.
    EXPECT_EQ(mesh.colors()[0], t.block->palette[0]);
    EXPECT_EQ(mesh.colors()[kBoxVertices], t.block->palette[2]);
    EXPECT_EQ(mesh.colors().back(), t.block->palette[1]);
    ASSERT_EQ(renderer->materials.size(), 1u);
    // The building stands on the ground and reaches its roof height.
    EXPECT_NEAR(mesh.bounds().min().y, 0, 1e-5f);
    EXPECT_NEAR(mesh.bounds().max().y, 12, 1e-5f);
}

TEST(CityBlock, FacesPointOutOfTheBox) {
    TinyBlock t;
    t.block->buildings.clear();
    const auto mesh = buildCityBlockMesh(*t.block);
    const auto& p = mesh->positions();
    const auto& n = mesh->normals();
    const auto& tri = mesh->triangles(0);
    ASSERT_EQ(tri.size(), 30u);
    for (std::size_t i = 0; i < tri.size(); i += 3) {
        const eng::Vec3 a = p[tri[i]], b = p[tri[i + 1]], c = p[tri[i + 2]];
        // Winding and normal agree, and the normal points away from the box centre.
        EXPECT_GT(eng::dot(eng::cross(b - a, c - a), n[tri[i]]), 0);
        EXPECT_GT(eng::dot((a + b + c) * (1.0f / 3) - eng::Vec3{0, 0.1f, 0}, n[tri[i]]), 0);
    }
}

TEST(CityBlock, ColoursOutsideThePaletteAreSkippedWithOneLineEach) {
    TinyBlock t;
    t.block->boxes.push_back(CityBox{{5, 1, 5}, {1, 1, 1}, 7});
    t.block->buildings.push_back(CityBuilding{{9, 9}, {2, 2}, 4, -1, 0});
    t.block->windowColor = 5;  // no window colour: buildings are drawn without bands
    eng::LogCapture capture;
    const auto mesh = buildCityBlockMesh(*t.block);
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 3);
    EXPECT_EQ(mesh->positions().size(), static_cast<std::size_t>(2 * kBoxVertices));
}

}  // namespace
}  // namespace game
