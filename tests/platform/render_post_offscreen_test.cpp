// Full-screen passes, volume textures, read-back, billboards and particles in real frames of the
// offscreen OpenGL ES 3.0 backend (skipped where no GL exists at all).
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/billboard.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_pass.h"
#include "platform/scene/type_info.h"
#include "render_offscreen_fixture.h"
#include "render_scene.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::RenderTexturePtr;
using test::near;

constexpr int kSize = 64, kMid = kSize / 2;
constexpr Color32 kClear{0, 0, 255, 255};

// The example shader's pass 0 (grey by luminance) over the whole image; it can also read the image back.
struct Greyscale : eng::ImageEffect {
    eng::Material material{"example_fullscreen", "Grey"};
    std::shared_ptr<eng::Texture> readInto;
    void onRenderImage(eng::RenderCommands& commands, const RenderTexturePtr& source,
                       const RenderTexturePtr& destination) override {
        if (readInto) commands.readBack(source, readInto);
        commands.draw(source, destination, material, 0);
    }
};

// The grading shape of a pipeline pass: copy the camera image aside, draw it back through pass 1 (a
// lookup in a colour cube).
struct CubeLookup : eng::RenderPass {
    eng::Material material{"example_fullscreen", "Cube"};
    RenderTexturePtr copy;
    void execute(eng::RenderCommands& commands, const eng::Camera&, const RenderTexturePtr& color) override {
        copy = eng::getTemporary(commands.width(), commands.height());
        commands.copy(color, copy);
        commands.draw(copy, color, material, 1);
    }
    void cameraCleanup() override { eng::releaseTemporary(copy); }
};

class RenderPostOffscreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.open(world, kSize, kSize)) GTEST_SKIP() << test::kNoGl;
        eng::registerType<Greyscale>("Greyscale");
        camera = &test::addCamera(world, {0, 0, -5});
        camera->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override { eng::removeRenderPass(lookup); }
    eng::PixelImage frame() {
        world.tick(1.0 / 60.0);
        return gl.image();
    }

    test::SourceAssets assets;
    eng::World world;
    test::OffscreenGl gl;
    eng::Camera* camera = nullptr;
    CubeLookup lookup;
};

TEST_F(RenderPostOffscreen, ImageEffectGreysOnlyItsOwnCamerasViewport) {
    test::addCube(world, "Cube", {0, 0, 0}, test::coloured(Color::red(), "unlit"));
    camera->rect = {0, 0, 0.5f, 1};
    camera->gameObject().addComponent<Greyscale>();
    eng::Camera& plain = test::addCamera(world, {0, 0, -5}, {0, 0, 0}, "Plain");
    plain.rect = {0.5f, 0, 0.5f, 1};
    plain.backgroundColor = {0, 0, 1, 1};
    eng::LogCapture log;
    const eng::PixelImage image = frame();
    EXPECT_EQ(log.countContaining("GL error"), 0);
    EXPECT_TRUE(near(image.at(kMid / 2, kMid), {76, 76, 76}));  // red's luminance, 0.299
    EXPECT_TRUE(near(image.at(2, 2), {29, 29, 29}));            // blue's, 0.114
    EXPECT_TRUE(near(image.at(kMid + kMid / 2, kMid), {255, 0, 0}));
    EXPECT_TRUE(near(image.at(kSize - 3, 2), kClear));
}

TEST_F(RenderPostOffscreen, EffectOfAnOverlayCameraTakesWhatTheCamerasBeforeItDrew) {
    test::addCube(world, "Cube", {0, 0, 0}, test::coloured(Color::red(), "unlit"));
    eng::Camera& overlay = test::addCamera(world, {0, 0, -5}, {0, 0, 0}, "Overlay");
    overlay.depth = 1;
    overlay.cullingMask = 0;  // draws nothing of its own
    overlay.clearFlags = eng::CameraClearFlags::Depth;
    overlay.gameObject().addComponent<Greyscale>();
    EXPECT_TRUE(near(frame().at(kMid, kMid), {76, 76, 76}));
}

TEST_F(RenderPostOffscreen, PipelinePassLooksEachColourUpInAVolumeTexture) {
    // A 2 x 2 x 2 cube: the red corner (1, 0, 0) holds yellow, the blue corner (0, 0, 1) green.
    std::vector<Color32> voxels(8, Color32{255, 255, 255, 255});
    voxels[1 + 2 * (0 + 2 * 0)] = {255, 255, 0, 255};
    voxels[0 + 2 * (0 + 2 * 1)] = {0, 255, 0, 255};
    const auto cube = eng::makeTexture3D(2, 2, 2, voxels, "Cube");
    EXPECT_EQ(cube->voxel(1, 0, 0), (Color32{255, 255, 0, 255}));
    lookup.material.setTexture3D("_Volume", cube);
    eng::addRenderPass(lookup);
    test::addCube(world, "Cube", {0, 0, 0}, test::coloured(Color::red(), "unlit"));
    const eng::PixelImage image = frame();
    EXPECT_TRUE(near(image.at(kMid, kMid), {255, 255, 0}));
    EXPECT_TRUE(near(image.at(2, 2), {0, 255, 0}));

    eng::removeRenderPass(lookup);
    EXPECT_TRUE(near(frame().at(kMid, kMid), {255, 0, 0}));
}

TEST_F(RenderPostOffscreen, CameraImageReadsBackOntoTheCpuTopRowFirst) {
    // Red above, green below the middle of the view.
    test::addCube(world, "Top", {0, 1, 0}, test::coloured(Color::red(), "unlit"));
    test::addCube(world, "Bottom", {0, -1, 0}, test::coloured(Color::green(), "unlit"));
    auto& grey = *camera->gameObject().addComponent<Greyscale>();
    grey.readInto = eng::makeSolidTexture({0, 0, 0, 0});
    frame();
    const eng::Texture& t = *grey.readInto;
    ASSERT_EQ(t.width, kSize);
    ASSERT_EQ(t.height, kSize);
    EXPECT_TRUE(near(t.pixel(kMid, kMid - 11), {255, 0, 0}));
    EXPECT_TRUE(near(t.pixel(kMid, kMid + 11), {0, 255, 0}));
    EXPECT_TRUE(near(t.pixel(1, 1), kClear));
}

TEST_F(RenderPostOffscreen, BillboardAndParticleShowTheirColoursAndSize) {
    // Half-transparent red billboard, 2 m wide, left of the middle; an additive green particle, 1 m across,
    // right of it. At 5 m a metre is about 11 pixels.
    auto& marker = *world.createObject("Marker").addComponent<eng::Billboard>();
    marker.transform().setPosition({-1.2f, 0, 0});
    marker.size = {2, 2};
    marker.color = {1, 0, 0, 0.5f};
    auto& spark = *world.createObject("Spark").addComponent<eng::ParticleSystem>();
    spark.transform().setPosition({1.5f, 0, 0});
    spark.startSpeed = 0;
    spark.rateOverTime = 0;
    spark.bursts = {{0, 1}};
    spark.startColor = Color::green();
    spark.material = eng::makeFacingMaterial(nullptr, true, "Flat");
    const eng::PixelImage image = frame();
    const int markerX = kMid - 13, sparkX = kMid + 17;
    EXPECT_TRUE(near(image.at(markerX, kMid), {128, 0, 128}));
    EXPECT_TRUE(near(image.at(markerX, kMid - 9), {128, 0, 128}));
    EXPECT_TRUE(near(image.at(markerX, kMid - 14), kClear));  // beyond its 1 m half height
    EXPECT_TRUE(near(image.at(sparkX, kMid), {0, 255, 255}));   // green added to the blue
    EXPECT_TRUE(near(image.at(sparkX, kMid + 8), kClear));      // beyond its half metre
}

}  // namespace
