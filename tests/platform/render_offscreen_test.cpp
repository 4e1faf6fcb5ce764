// Pixels of real frames from the offscreen OpenGL ES 3.0 backend (skipped where no GL exists at all).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/render/line_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/static_batching.h"
#include "render_offscreen_fixture.h"
#include "render_scene.h"
#include "temp_folder.h"

namespace {

using eng::Color;
using eng::Color32;
using test::near;

// Renders small scenes into a 64 by 64 image and compares chosen pixels with colours worked out by
// hand. SetUp opens the backend, resets the global render settings and places one camera; a test
// then adds its objects, and frame() ticks the world and reads the image back. Scene, settings and
// materials can change between two frames of one test, which is how several tests compare before
// with after. At the cube's near face one metre is about 12 pixels, which explains the offsets
// from the centre.
constexpr int kSize = 64;

class RenderOffscreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.open(world, kSize, kSize)) GTEST_SKIP() << test::kNoGl;
        // The settings are global to the process, so they are saved before the reset and put back
        // in TearDown; otherwise one test's fog or ambient light would leak into the next.
        savedSettings = eng::renderSettings();
        eng::renderSettings() = {};
        // A camera 5 m in front of a unit cube at the origin, looking at its -Z face.
        camera = &test::addCamera(world, {0, 0, -5}, {0, 0, 0});
        camera->backgroundColor = {0, 0, 1, 1};
    }
    // This runs even when SetUp skipped. In that case nothing was saved, and restoring would
    // overwrite the global settings with the defaults in savedSettings, hence the check on
    // gl.system.
    void TearDown() override {
        if (gl.system) eng::renderSettings() = savedSettings;
    }
    eng::PixelImage frame() {
        world.tick(1.0 / 60.0);
        return gl.image();
    }

    test::SourceAssets assets;
    eng::World world;
    // Declared after the world so that it is destroyed first: its destructor still has to remove
    // the render system from a living world.
    test::OffscreenGl gl;
    eng::Camera* camera = nullptr;
    eng::RenderSettings savedSettings;
};

TEST_F(RenderOffscreen, LitCubeShowsAmbientPlusLambertAndClearColourAround) {
    eng::renderSettings().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    auto& light = *world.createObject("Sun").addComponent<eng::Light>();
    light.transform().setForward({0, 0, 1});  // shines straight onto the face the camera sees
    light.intensity = 0.3f;
    test::addCube(world, "Cube", {0, 0, 0}, test::coloured(Color::red()));
    const eng::PixelImage image = frame();
    ASSERT_EQ(image.width, kSize);
    // The light meets the face head-on, so its full 0.3 counts: 255 * 0.5 = 127.5, which rounds to
    // 128.
    EXPECT_TRUE(near(image.at(kSize / 2, kSize / 2), {128, 0, 0}));  // red * (0.2 + 0.3)
    EXPECT_TRUE(near(image.at(0, 0), {0, 0, 255}));
    EXPECT_TRUE(near(image.at(kSize - 1, kSize - 1), {0, 0, 255}));
}

TEST_F(RenderOffscreen, PointLightFadesWithDistanceAndFogCoversFarSurfaces) {
    // With no ambient light, the lamp alone decides the grey of the face: 0.25 * 255 is about 64.
    eng::renderSettings().ambientLight = {0, 0, 0, 1};
    eng::GameObject& lamp = world.createObject("Lamp");
    lamp.transform().setPosition({0, 0, -2.5f});  // 2 m from the face, half its range
    auto& light = *lamp.addComponent<eng::Light>();
    light.type = eng::LightType::Point;
    light.range = 4;
    test::addCube(world, "Cube", {0, 0, 0}, test::coloured(Color::white()));
    EXPECT_TRUE(near(frame().at(kSize / 2, kSize / 2), {64, 64, 64}));  // (1 - 2/4)^2 = 0.25

    eng::renderSettings().fog = true;
    eng::renderSettings().fogColor = {0, 1, 0, 1};
    eng::renderSettings().fogStart = 0;
    eng::renderSettings().fogEnd = 4.5f;  // the face is 4.5 m away: all fog
    // Pure green, with nothing left of the lit grey, shows that fog is mixed in after lighting and
    // replaces the colour entirely at fogEnd.
    EXPECT_TRUE(near(frame().at(kSize / 2, kSize / 2), {0, 255, 0}));
}

TEST_F(RenderOffscreen, TextureRowsKeepTheirOrientation) {
    // Top row red, bottom row green, sampled by an unlit cube face with v = 1 at its top.
    auto material = test::coloured(Color::white(), "unlit");
    material->setTexture("_MainTex", eng::makeTexture(1, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}}));
    test::addCube(world, "Cube", {0, 0, 0}, material);
    const eng::PixelImage image = frame();
    // The face is about 12 pixels high, so four rows either side of the centre stay on it, one in
    // each half. The wide tolerance of 20 leaves room for the sampler to mix the two texels.
    const int top = kSize / 2 - 4, bottom = kSize / 2 + 4;  // image rows: y = 0 at the top
    EXPECT_TRUE(near(image.at(kSize / 2, top), {255, 0, 0}, 20));
    EXPECT_TRUE(near(image.at(kSize / 2, bottom), {0, 255, 0}, 20));
}

TEST_F(RenderOffscreen, MaterialWithoutTextureIgnoresTheTextureOfTheMaterialBefore) {
    auto textured = test::coloured(Color::white(), "unlit", "Textured");  // made first: drawn first
    textured->setTexture("_MainTex", eng::makeSolidTexture({255, 0, 0, 255}));
    test::addCube(world, "Textured", {0, 1.2f, 0}, textured);
    // If the red texture stayed bound, green times red would come out black, so a leak cannot pass
    // for the expected green.
    test::addCube(world, "Plain", {0, 0, 0}, test::coloured(Color::green(), "unlit", "Plain"));
    const eng::PixelImage image = frame();
    // The upper cube spans y = 0.7 to 1.7, roughly 9 to 21 rows above the centre, so 14 rows up
    // lands on it.
    EXPECT_TRUE(near(image.at(kSize / 2, kSize / 2 - 14), {255, 0, 0}));
    EXPECT_TRUE(near(image.at(kSize / 2, kSize / 2), {0, 255, 0}));
}

TEST_F(RenderOffscreen, StaticBatchLooksLikeItsParts) {
    eng::renderSettings().ambientLight = {0.3f, 0.3f, 0.3f, 1};
    // A slanting sun makes each face's shade depend on its normal, so a batch that moved positions
    // but left normals unturned would look different.
    world.createObject("Sun").addComponent<eng::Light>()->transform().setEulerAngles({40, 30, 0});
    eng::GameObject& block = world.createObject("Block");
    block.transform().setPosition({0.3f, 0, 0});
    // The parts cover rotation, uneven scale and mirroring. A single negative scale factor
    // reverses the winding of the triangles, which the combined mesh has to make up for to keep
    // the same faces showing.
    const struct {
        eng::Vec3 position, euler, scale;
    } parts[] = {{{-1, 0.5f, 0}, {0, 30, 0}, {1, 1, 1}},
                 {{1, -0.5f, 1}, {20, 0, 10}, {0.5f, 2, 1}},
                 {{0, -1, -1}, {0, 45, 0}, {-1, 0.5f, 1}}};  // mirrored
    auto grey = test::coloured({0.8f, 0.8f, 0.8f, 1}), red = test::coloured(Color::red());
    for (const auto& p : parts) {
        // Only the first array element gets red, so the batch has to keep two materials apart
        // while merging three parts.
        eng::MeshRenderer& r = test::addCube(world, "Part", p.position, &p == parts ? red : grey);
        r.transform().setEulerAngles(p.euler);
        r.transform().setLocalScale(p.scale);
        r.transform().setParent(&block.transform());
    }
    const eng::PixelImage before = frame();
    ASSERT_EQ(eng::combineStaticMeshes(block), 3);
    const eng::PixelImage after = frame();
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < before.pixels.size(); ++i) differing += !near(after.pixels[i], before.pixels[i], 2);
    // Edge pixels may round either way; whole faces must not change.
    EXPECT_LE(differing, kSize);
}

TEST_F(RenderOffscreen, LineFacesTheCameraWithItsWidthAndBlendsItsColour) {
    auto& line = *world.createObject("Line").addComponent<eng::LineRenderer>();
    line.setPositions({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    line.startWidth = line.endWidth = 0.5f;  // about 5.5 pixels at this distance
    line.startColor = Color::red();
    line.endColor = Color::green();
    const eng::PixelImage image = frame();
    const int mid = kSize / 2;
    // Sixteen pixels are about 1.4 m, so the left sample is near x = -1.4, some 14 percent of the
    // way from red to green, and the right sample mirrors it.
    const Color32 left = image.at(mid - 16, mid), right = image.at(mid + 16, mid);
    EXPECT_GT(left.r, left.g);
    EXPECT_GT(right.g, right.r);
    EXPECT_EQ(left.b, 0);
    EXPECT_TRUE(near(image.at(mid, mid - 7), {0, 0, 255}));  // beyond the half width: clear
    EXPECT_TRUE(near(image.at(mid, mid + 7), {0, 0, 255}));
    // Seen from above, the ribbon turns to face the camera and keeps its width on screen.
    camera->transform().setPosition({0, 5, 0});
    // Called after the move because the direction depends on the position. Looking straight down,
    // the usual up vector would lie along the view, so +Z is given as up instead.
    camera->transform().lookAt({0, 0, 0}, {0, 0, 1});
    const eng::PixelImage above = frame();
    EXPECT_NE(above.at(mid - 16, mid).b, 255);
    EXPECT_TRUE(near(above.at(mid, mid - 7), {0, 0, 255}));
}

TEST_F(RenderOffscreen, MissingShaderSkipsItsObjectsWithOneLogLine) {
    eng::LogCapture log;
    test::addCube(world, "Cube", {0, 0, 0}, test::coloured(Color::red(), "no_such_shader"));
    frame();
    // This is the second frame drawn with the missing shader. One log line over both frames means
    // the failure is remembered and not reported again for every frame.
    EXPECT_TRUE(near(frame().at(kSize / 2, kSize / 2), {0, 0, 255}));
    EXPECT_EQ(log.countContaining("no_such_shader"), 1);
}

TEST_F(RenderOffscreen, ShaderThatFailsToCompileLogsTheCompilerAndSkipsOnlyItsObjects) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "shaders");
    for (const char* name : {"unlit.vert", "unlit.frag"})
        std::filesystem::copy_file(std::filesystem::path(METRO_SOURCE_DIR) / "assets" / "shaders" / name,
                                   folder.path() / "shaders" / name);
    // The broken shader borrows a working vertex stage, so the undeclared name in its fragment
    // stage is the only thing that can fail.
    std::filesystem::copy_file(folder.path() / "shaders" / "unlit.vert", folder.path() / "shaders" / "broken.vert");
    folder.write("shaders/broken.frag", "#version 300 es\nvoid main() { undeclared = 1.0; }\n");
    // The broken shader exists only in this folder, so the root has to change before a frame asks
    // for it. The unlit pair was copied along for the cube that must still draw.
    eng::setAssetRoot(folder.path().string());

    eng::LogCapture log;
    test::addCube(world, "Broken", {0, 0, 0}, test::coloured(Color::red(), "broken"));
    test::addCube(world, "Fine", {0, 1.2f, 0}, test::coloured(Color::green(), "unlit"));
    frame();
    const eng::PixelImage image = frame();
    EXPECT_TRUE(near(image.at(kSize / 2, kSize / 2), {0, 0, 255}));
    EXPECT_TRUE(near(image.at(kSize / 2, kSize / 2 - 14), {0, 255, 0}));
    // Stops the test on a mismatch, because the message below reads the first log line and needs
    // one to exist.
    ASSERT_EQ(log.countContaining("broken"), 1);
    EXPECT_TRUE(log.contains("undeclared")) << log.lines().front().text;  // the compiler's own words
}

TEST_F(RenderOffscreen, ScreenshotFileHoldsTheFrame) {
    test::addCube(world, "Cube", {0, 0, 0}, test::coloured(Color::red(), "unlit"));
    const eng::PixelImage image = frame();
    test::TempFolder folder;
    const std::string path = folder.file("shot.png");
    ASSERT_TRUE(eng::saveScreenshotPNG(path));
    const auto bytes = eng::readFileText(path);
    ASSERT_TRUE(bytes.has_value());
    const auto decoded = eng::decodeTexture(*bytes, path);
    ASSERT_EQ(decoded->width, kSize);
    ASSERT_EQ(decoded->height, kSize);
    // PNG keeps pixels without loss, so these comparisons are exact. The last check makes sure
    // that the shared value is really the red cube.
    EXPECT_EQ(decoded->pixel(kSize / 2, kSize / 2), image.at(kSize / 2, kSize / 2));
    EXPECT_EQ(decoded->pixel(1, 2), image.at(1, 2));
    EXPECT_TRUE(near(decoded->pixel(kSize / 2, kSize / 2), {255, 0, 0}));
}

// A see-through mesh of two layers, red in front of green, drawn half transparent over the blue
// background: with the depth prepass only its nearest layer shows; without it the hidden layer bleeds in.
TEST_F(RenderOffscreen, DepthPrepassBlendsOnlyTheNearestSurfaceOfASeeThroughMesh) {
    auto layers = std::make_shared<eng::Mesh>();
    std::vector<eng::Vec3> positions;
    std::vector<Color> colors;
    // Each layer appends four corners, so vertices 0 to 3 are the red layer, nearer to the camera
    // at z = -5, and 4 to 7 the green one behind it.
    for (const auto& [z, color] : {std::pair{-0.5f, Color::red()}, std::pair{0.5f, Color::green()}})
        for (const eng::Vec3& corner : {eng::Vec3{-1, -1, z}, eng::Vec3{1, -1, z}, eng::Vec3{-1, 1, z}, eng::Vec3{1, 1, z}}) {
            positions.push_back(corner);
            colors.push_back(color);
        }
    layers->setPositions(positions);
    layers->setColors(colors);
    // Red comes first in the index order, so without a depth prepass the green layer is blended on
    // top of it although it lies behind.
    layers->setTriangles({0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7});
    eng::MeshRenderer& r = *world.createObject("Layers").addComponent<eng::MeshRenderer>();
    r.mesh = layers;
    r.setMaterial(test::coloured({1, 1, 1, 0.5f}, "unlit"));
    r.material()->renderQueue = eng::kQueueTransparent;

    // Half red over blue gives (128, 0, 128). Blending half green over that gives about (64, 128,
    // 64), far outside the tolerance.
    EXPECT_FALSE(near(frame().at(kSize / 2, kSize / 2), {128, 0, 128})) << "without the prepass the green shows";
    // The prepass records the nearest depth before any colour is blended, so the green layer fails
    // the depth test and only red mixes with the background.
    r.material()->setFloat(eng::kDepthPrepass, 1);
    EXPECT_TRUE(near(frame().at(kSize / 2, kSize / 2), {128, 0, 128}));
}

}  // namespace
