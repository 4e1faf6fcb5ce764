// A camera drawing into a render target, shown in a UI RawImage: pixels through the offscreen OpenGL ES
// 3.0 backend (skipped where no GL exists at all) and the frame as the recording backend sees it.
#include <gtest/gtest.h>

#include "platform/render/recording_device.h"
#include "platform/ui/raw_image.h"
#include "render_offscreen_fixture.h"
#include "render_scene.h"
#include "ui_test_scene.h"

namespace {

using eng::Color;
using eng::Color32;
using test::near;

constexpr int kWidth = 64, kHeight = 64;
constexpr int kMapLayer = 20;

// A red cube on its own layer that only the map camera draws: from 10 m above, orthographic, 4 m across,
// into a 32 x 32 target. The main camera (blue clear) looks at the same cube but skips that layer. A
// RawImage shows the target in the UI rect (8, 8)-(32, 32).
struct MapRig {
    explicit MapRig(test::UiScene& scene) {
        eng::Camera& main = test::addCamera(scene.world, {0, 0, -5});
        main.backgroundColor = {0, 0, 1, 1};
        main.cullingMask = ~(1 << kMapLayer);
        map = &test::addCamera(scene.world, {0, 10, 0}, {0, 0, 0.001f}, "Map Camera");
        map->orthographic = true;
        map->orthographicSize = 2;
        map->backgroundColor = {0, 0, 0, 1};
        map->cullingMask = 1 << kMapLayer;
        map->depth = 5;
        target = eng::makeRenderTexture(32, 32, "Map");
        target->depth = true;
        map->targetTexture = target;
        test::addCube(scene.world, "Cube", {0, 0, 0}, test::coloured(Color::red(), "unlit"), kMapLayer);
        image = scene.element(scene.canvas(), "Map", {8, 8, 24, 24}).addComponent<eng::RawImage>();
        image->renderTexture = target;
    }
    eng::Camera* map = nullptr;
    eng::RenderTexturePtr target;
    eng::RawImage* image = nullptr;
};

TEST(RenderTextureCamera, TheMapCamerasImageShowsInTheRawImagesRectAndNowhereElse) {
    test::SourceAssets assets;
    test::UiScene scene{kWidth, kHeight};
    test::OffscreenGl gl;
    if (!gl.open(scene.world, kWidth, kHeight)) GTEST_SKIP() << test::kNoGl;
    gl.system->setOverlay(&scene.ui.drawList());
    MapRig rig(scene);
    scene.frame();
    const eng::PixelImage image = gl.image();
    auto at = [&](int x, int y) { return image.at(x, kHeight - 1 - y); };  // y up from the bottom row
    struct {
        int x, y;
        Color32 expected;
    } const probes[] = {
        {20, 20, {255, 0, 0}},  // the cube seen from above, in the middle of the map image
        {9, 9, {0, 0, 0}},      // the map's clear colour at the image's corner
        {30, 30, {0, 0, 0}},
        {4, 4, {0, 0, 255}},    // outside the image: the main camera's frame
        {40, 20, {0, 0, 255}},
        {32, 32, {0, 0, 255}},  // where the main camera would see the cube it skips
    };
    for (const auto& p : probes) EXPECT_TRUE(near(at(p.x, p.y), p.expected)) << "at " << p.x << ", " << p.y;

    // The uv rect picks the part shown: the image's left quarter is only the map's clear colour.
    rig.image->uvRect = {0, 0, 0.25f, 1};
    scene.frame();
    EXPECT_TRUE(near(gl.image().at(20, kHeight - 1 - 20), {0, 0, 0}));
}

TEST(RenderTextureCamera, TheRecordingBackendSeesTheTargetedPassAndTheRawTexture) {
    test::UiScene scene{kWidth, kHeight};
    eng::RecordingDevice device(kWidth, kHeight);
    eng::RenderSystem system(scene.world, device);
    scene.world.addSystem(system);
    system.setOverlay(&scene.ui.drawList());
    MapRig rig(scene);
    scene.frame();
    const eng::FrameData& frame = device.lastFrame();
    ASSERT_EQ(frame.passes.size(), 2u);
    const eng::CameraPass& main = frame.passes[0];
    const eng::CameraPass& map = frame.passes[1];
    EXPECT_EQ(main.target, nullptr);
    EXPECT_TRUE(main.draws.empty());
    EXPECT_EQ(map.target, rig.target);
    EXPECT_EQ(map.viewport.width, 32);  // the target's size, not the frame's
    EXPECT_EQ(map.draws.size(), 1u);
    ASSERT_NE(frame.overlay, nullptr);
    ASSERT_EQ(frame.overlay->rawTextures.size(), 1u);
    EXPECT_EQ(frame.overlay->rawTextures[0].renderTexture, rig.target);
    ASSERT_EQ(frame.overlay->batches.size(), 1u);
    EXPECT_EQ(frame.overlay->batches[0].rawTexture, 0);
    scene.world.removeSystem(system);
}

}  // namespace
