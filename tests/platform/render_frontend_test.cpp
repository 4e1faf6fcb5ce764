// The renderer front end through the recording backend: what each camera draws, in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/line_renderer.h"
#include "platform/render/recording_device.h"
#include "platform/scene/scene_loader.h"
#include "render_scene.h"

namespace {

using eng::Color;
using eng::Vec3;

// Checks culling, sorting, camera passes and line or submesh drawing by reading back a recorded
// draw list instead of pixels. A test fills the world with cameras and renderers, and frame()
// ticks it once so that the render system hands its passes to the recording device, which keeps
// those of the last frame. A change to the scene therefore needs another frame() before its effect
// is checked. Names come from the source of each draw, in draw order, so a test can compare the
// order of objects directly.
std::vector<std::string> drawnNames(const eng::CameraPass& pass) {
    std::vector<std::string> names;
    for (const auto& d : pass.draws) names.push_back(d.source->gameObject().name());
    return names;
}

class RenderFrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        eng::registerRenderTypes();
        world.addSystem(system);
    }
    // The system is declared after the world and so is destroyed before it. Removing it here,
    // while both still exist, keeps the world from holding on to a dead system.
    void TearDown() override { world.removeSystem(system); }
    void frame() { world.tick(1.0 / 60.0); }

    eng::World world;
    // The system below is built from the world and this device, so both must be declared above it.
    // The viewport numbers in the camera tests follow from this 320 by 240 size.
    eng::RecordingDevice device{320, 240};
    eng::RenderSystem system{world, device};
};

struct CullCase {
    const char* name;
    Vec3 position;
    int layer;
    // Expected both of the draw count and of isVisible(), which have to agree.
    bool visible;
};
void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

class RenderCulling : public RenderFrontEnd, public ::testing::WithParamInterface<CullCase> {};

TEST_P(RenderCulling, DrawsOnlyWhatTheCameraSees) {
    const CullCase& c = GetParam();
    eng::Camera& cam = test::addCamera(world, {0, 0, 0}, {0, 0, 1});
    // Clears bit 8 alone, so objects on the other layers still pass the mask.
    cam.cullingMask = ~(1u << 8);  // layer 8 hidden from this camera
    cam.layerCullDistances[9] = 30;  // layer 9 (small props) drawn up to 30 m
    eng::MeshRenderer& r = test::addCube(world, "Probe", c.position, test::coloured(Color::red()), c.layer);
    frame();
    ASSERT_EQ(device.lastFrame().passes.size(), 1u);
    EXPECT_EQ(device.drawCalls(), c.visible ? 1 : 0);
    EXPECT_EQ(r.isVisible(), c.visible);
}

// Some cases come in pairs that differ only in layer, so that a single rule decides the result: at
// 5 m layer 8 is masked and layer 9 is not, and at 40 m layer 9 is past its 30 m limit while layer
// 0 has no such limit set.
INSTANTIATE_TEST_SUITE_P(Cases, RenderCulling,
                         ::testing::Values(CullCase{"InFront", {0, 0, 5}, 0, true},
                                           CullCase{"Behind", {0, 0, -5}, 0, false},
                                           CullCase{"FarLeft", {-40, 0, 5}, 0, false},
                                           // the box reaches into view though its centre does not
                                           CullCase{"EdgeOverlap", {4.4f, 0, 5}, 0, true},
                                           CullCase{"BeyondFarPlane", {0, 0, 1200}, 0, false},
                                           CullCase{"MaskedLayer", {0, 0, 5}, 8, false},
                                           CullCase{"OtherLayer", {0, 0, 5}, 9, true},
                                           CullCase{"PropBeyondItsDrawDistance", {0, 0, 40}, 9, false},
                                           // the 2 m cube's near face is at 29.5 m
                                           CullCase{"PropReachingIntoItsDrawDistance", {0, 0, 30.5f}, 9, true},
                                           CullCase{"OtherLayerAtThatDistance", {0, 0, 40}, 0, true}));

TEST_F(RenderFrontEnd, DisabledRendererIsNotDrawnButItsObjectStays) {
    test::addCamera(world, {0, 0, 0}, {0, 0, 1});
    eng::MeshRenderer& r = test::addCube(world, "Cube", {0, 0, 5}, test::coloured(Color::red()));
    r.setEnabled(false);
    frame();
    EXPECT_EQ(device.drawCalls(), 0);
    EXPECT_FALSE(r.isVisible());
    // The same component is switched back on, which shows that a disabled renderer is skipped for
    // the frame and not dropped from the system.
    r.setEnabled(true);
    frame();
    EXPECT_EQ(device.drawCalls(), 1);
}

// The cubes are added in an order that fails if it is kept: glass comes first, red and blue
// alternate, and the nearer glass precedes the farther one.
TEST_F(RenderFrontEnd, OpaqueDrawsGroupByMaterialAndBlendedOnesGoBackToFront) {
    test::addCamera(world, {0, 0, 0}, {0, 0, 1});
    auto red = test::coloured(Color::red(), "lit", "Red");
    auto blue = test::coloured(Color::blue(), "lit", "Blue");
    auto glass = test::coloured({1, 1, 1, 0.5f}, "unlit", "Glass");
    glass->renderQueue = eng::kQueueTransparent;
    test::addCube(world, "GlassNear", {0, 0, 4}, glass);
    test::addCube(world, "R1", {-1, 0, 6}, red);
    test::addCube(world, "B1", {1, 0, 6}, blue);
    test::addCube(world, "GlassFar", {0, 0, 9}, glass);
    test::addCube(world, "R2", {-1, 1, 6}, red);
    test::addCube(world, "B2", {1, 1, 6}, blue);
    frame();
    ASSERT_EQ(device.lastFrame().passes.size(), 1u);
    const auto& draws = device.lastFrame().passes[0].draws;
    ASSERT_EQ(draws.size(), 6u);
    int materialChanges = 0;
    // Compares neighbours among draws 0 to 3, the opaque ones. Grouped as two pairs they change
    // material once; in the order added (red, blue, red, blue) they would change three times.
    // Which colour leads is left open.
    for (std::size_t i = 1; i < 4; ++i) materialChanges += draws[i].material != draws[i - 1].material;
    EXPECT_EQ(materialChanges, 1) << "the four opaque cubes use two materials";
    EXPECT_FALSE(draws[3].material->transparent());
    EXPECT_EQ(drawnNames(device.lastFrame().passes[0])[4], "GlassFar");
    EXPECT_EQ(drawnNames(device.lastFrame().passes[0])[5], "GlassNear");
}

TEST_F(RenderFrontEnd, CamerasDrawInDepthOrderIntoTheirViewports) {
    // Added first but given the higher depth, so it comes second only if cameras are sorted by
    // depth and not by creation.
    eng::Camera& overlay = test::addCamera(world, {0, 0, 0}, {0, 0, 1}, "Overlay");
    overlay.depth = 5;
    overlay.rect = {0.5f, 0.5f, 0.5f, 0.5f};
    overlay.clearFlags = eng::CameraClearFlags::Depth;
    eng::Camera& mainCam = test::addCamera(world, {0, 0, 0}, {0, 0, 1}, "Main");
    mainCam.depth = -1;
    eng::Camera& off = test::addCamera(world, {0, 0, 0}, {0, 0, 1}, "Off");
    off.setEnabled(false);
    test::addCube(world, "Cube", {0, 0, 5}, test::coloured(Color::red()));
    frame();
    const auto& passes = device.lastFrame().passes;
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].camera, &mainCam);
    EXPECT_EQ(passes[0].viewport.width, 320);
    EXPECT_EQ(passes[1].camera, &overlay);
    // The rect is a fraction of the target: 0.5 * 320 = 160 across and 0.5 * 240 = 120 down.
    EXPECT_EQ(passes[1].viewport.x, 160);
    EXPECT_EQ(passes[1].viewport.y, 120);
    EXPECT_EQ(passes[1].viewport.width, 160);
    EXPECT_EQ(passes[1].clearFlags, eng::CameraClearFlags::Depth);
    EXPECT_EQ(passes[1].draws.size(), 1u);
}

TEST_F(RenderFrontEnd, EachSubmeshDrawsWithItsMaterial) {
    test::addCamera(world, {0, 0, 0}, {0, 0, 1});
    eng::MeshRenderer& r = test::addCube(world, "Split", {0, 0, 5}, test::coloured(Color::red(), "lit", "A"));
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->setPositions({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh->setTriangles({0, 1, 2}, 0);
    mesh->setTriangles({0, 2, 3}, 1);
    mesh->setTriangles({}, 2);  // an empty submesh draws nothing
    r.mesh = mesh;
    // addCube supplied material 0, so this one becomes material 1. Submesh 2 has neither triangles
    // nor a material of its own.
    r.materials.push_back(test::coloured(Color::blue(), "lit", "B"));
    frame();
    const auto& draws = device.lastFrame().passes.at(0).draws;
    ASSERT_EQ(draws.size(), 2u);
    // The two draws may arrive in either order because sorting can swap them, so each check first
    // picks the draw with the wanted submesh and then compares its material.
    EXPECT_EQ(draws[0].submesh == 0 ? draws[0].material : draws[1].material, r.materials[0].get());
    EXPECT_EQ(draws[0].submesh == 1 ? draws[0].material : draws[1].material, r.materials[1].get());
}

TEST_F(RenderFrontEnd, OrthographicCameraCullsToItsBox) {
    eng::Camera& cam = test::addCamera(world, {0, 10, 0}, {0, 0, 0});
    cam.orthographic = true;
    cam.orthographicSize = 5;
    // The positions keep well clear of the box's edge. Even with 5 taken as half the height, the
    // view reaches only 5 * 320 / 240, about 6.7, sideways, so a cube at 12 is outside whichever
    // way the camera is rolled.
    eng::MeshRenderer& inside = test::addCube(world, "Inside", {3, 0, 3}, test::coloured(Color::red()));
    eng::MeshRenderer& outside = test::addCube(world, "Outside", {0, 0, 12}, test::coloured(Color::red()));
    frame();
    EXPECT_TRUE(inside.isVisible());
    EXPECT_FALSE(outside.isVisible());
}

TEST_F(RenderFrontEnd, LinesDrawWithTheLineShaderAndAreCulledByTheirPoints) {
    test::addCamera(world, {0, 0, 0}, {0, 0, 1});
    auto& line = *world.createObject("Line").addComponent<eng::LineRenderer>();
    line.setPositions({{-1, 0, 5}, {1, 0, 5}});
    frame();
    ASSERT_EQ(device.drawCalls(), 1);
    const eng::DrawItem& draw = device.lastFrame().passes[0].draws[0];
    EXPECT_EQ(draw.source, &line);
    EXPECT_EQ(draw.material->shader, "line");
    EXPECT_EQ(draw.mesh->triangles(0).size(), 6u) << "one segment, one quad";
    EXPECT_TRUE(line.isVisible());

    // Only the points move behind the camera while the object stays put, so the bounds used for
    // culling must be worked out again from the changed points.
    line.setPosition(0, {-1, 0, -5});
    line.setPosition(1, {1, 0, -5});
    frame();
    EXPECT_EQ(device.drawCalls(), 0);
    EXPECT_FALSE(line.isVisible());

    line.useWorldSpace = false;  // now the points follow the object, which stands behind them
    // The points keep z = -5 in the object's space, and the object at z = 10 carries them to z =
    // 5, in front of the camera again.
    line.transform().setPosition({0, 0, 10});
    frame();
    EXPECT_EQ(device.drawCalls(), 1);
}

TEST_F(RenderFrontEnd, CamerasAndLightsComeFromSceneData) {
    const auto scene = eng::SceneLoader::parse(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 40, "depth": 2,
            "orthographic": false, "rect": [0, 0, 0.5, 1], "cullingMask": 6, "clearFlags": "Depth",
            "backgroundColor": [1, 0, 0, 1]}]},
        {"name": "Lamp", "components": [{"type": "Light", "lightType": "Point", "range": 7, "intensity": 2}]}
    ]})", "inline.json");
    ASSERT_TRUE(scene.has_value());
    eng::SceneLoader(world).instantiate(*scene);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(cam->clearFlags, eng::CameraClearFlags::Depth);
    // The mask 6 is binary 110, which means layers 1 and 2 but not layer 0.
    EXPECT_TRUE(cam->drawsLayer(1) && cam->drawsLayer(2) && !cam->drawsLayer(0));
    frame();
    ASSERT_EQ(device.lastFrame().passes.size(), 1u);
    // The rect in the scene data is half as wide as the target: 0.5 * 320 = 160.
    EXPECT_EQ(device.lastFrame().passes[0].viewport.width, 160);
    EXPECT_EQ(device.lastFrame().passes[0].clearColor, Color::red());
    ASSERT_EQ(device.lastFrame().lights.size(), 1u);
    EXPECT_EQ(device.lastFrame().lights[0].type, eng::LightType::Point);
    EXPECT_EQ(device.lastFrame().lights[0].range, 7);
}

TEST(RenderDevices, RecordingAndNullNeedNoGl) {
    EXPECT_EQ(eng::createRenderDevice(eng::RenderBackendKind::Recording, 8, 8)->kind(),
              eng::RenderBackendKind::Recording);
    // A size of zero or less is accepted and raised, so the width asked for as 0 reads back as 1.
    auto null = eng::createRenderDevice(eng::RenderBackendKind::Null, 0, -3);
    EXPECT_EQ(null->kind(), eng::RenderBackendKind::Null);
    EXPECT_EQ(null->width(), 1);
    eng::PixelImage image;
    // The null device has no image to give, and a caller learns that from the false result.
    EXPECT_FALSE(null->readPixels(image));
}

}  // namespace
