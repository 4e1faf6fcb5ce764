// Static batching through the recording backend: a block of many parts draws in one call per material.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/recording_device.h"
#include "platform/render/static_batching.h"
#include "render_scene.h"

namespace {

using eng::Color;

class RenderBatching : public ::testing::Test {
protected:
    // The system must be registered with the world before a tick can draw anything.
    void SetUp() override {
        eng::registerRenderTypes();
        world.addSystem(system);
        test::addCamera(world, {0, 60, -60}, {0, 0, 0});
    }
    // Members are destroyed in reverse order, so the system dies before the world; removing it
    // first keeps the world from holding a dead system.
    void TearDown() override { world.removeSystem(system); }
    void frame() { world.tick(1.0 / 60.0); }

    eng::World world;
    eng::RecordingDevice device{320, 240};
    // Declared last because it is built from references to the world and the device.
    eng::RenderSystem system{world, device};
};

TEST_F(RenderBatching, TwoThousandPartsWithTenMaterialsDrawInTenCalls) {
    std::vector<std::shared_ptr<eng::Material>> materials;
    for (int i = 0; i < 10; ++i) materials.push_back(test::coloured({i / 10.0f, 0.5f, 0.5f, 1}));
    eng::GameObject& block = world.createObject("Block");
    for (int i = 0; i < 2000; ++i) {
        // Lays the parts out 50 to a row, so part 1999 sits at x 24, z 19. Taking the material by
        // i % 10 gives each one 200 parts spread over the whole grid.
        eng::MeshRenderer& part = test::addCube(world, "Part", {float(i % 50) - 25, 0, float(i / 50) - 20},
                                                materials[static_cast<std::size_t>(i % 10)]);
        part.transform().setParent(&block.transform());
    }
    frame();
    // Proves that every part is in view and drawn by itself before merging, so the later drop to
    // 10 comes from batching and not from culling.
    ASSERT_EQ(device.drawCalls(), 2000);

    EXPECT_EQ(eng::combineStaticMeshes(block), 2000);
    frame();
    EXPECT_EQ(device.drawCalls(), 10);
    EXPECT_LT(device.drawCalls(), 50);
    EXPECT_EQ(eng::combineStaticMeshes(block), 0) << "a second pass finds nothing left to merge";
}

TEST_F(RenderBatching, LayersStayApartSoCameraMasksStillApply) {
    eng::GameObject& block = world.createObject("Block");
    auto material = test::coloured(Color::red());
    for (int layer : {0, 0, 9}) test::addCube(world, "Part", {0, 0, 0}, material, layer).transform().setParent(&block.transform());
    eng::combineStaticMeshes(block);
    // Clears only bit 9. Had the layers been merged, the draw would hold 72 vertices instead of
    // 48, or the mask would hide all three cubes.
    eng::Camera::allCameras().front()->cullingMask = ~(1u << 9);
    frame();
    ASSERT_EQ(device.drawCalls(), 1);
    const eng::DrawItem& draw = device.lastFrame().passes[0].draws[0];
    EXPECT_EQ(draw.source->gameObject().layer(), 0);
    EXPECT_EQ(draw.mesh->positions().size(), 48u) << "two cubes of 24 vertices";
}

TEST_F(RenderBatching, MovingTheBlockMovesItsCombinedMesh) {
    eng::GameObject& block = world.createObject("Block");
    test::addCube(world, "Part", {0, 0, 0}, test::coloured(Color::red())).transform().setParent(&block.transform());
    eng::combineStaticMeshes(block);
    frame();
    ASSERT_EQ(device.drawCalls(), 1);
    // Only the parent moves, so the draw disappears only if the combined mesh follows the block's
    // transform.
    block.transform().setPosition({0, 0, -500});  // behind the camera
    frame();
    EXPECT_EQ(device.drawCalls(), 0);
}

}  // namespace
