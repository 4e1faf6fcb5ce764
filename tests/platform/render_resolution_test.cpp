// The reduced 3D render resolution: each camera draws an image of the reduced share of its
// viewport, stretched back onto the viewport; clearing it leaves cameras drawing as before.
#include <gtest/gtest.h>

#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/render/frame.h"
#include "platform/render/render_resolution.h"
#include "platform/render/render_system.h"
#include "platform/scene/world.h"
#include "render_scene.h"

namespace {

// Calls the post-command builder directly with a viewport chosen by the test, so no render system
// or device is needed. The 1280 × 720 screen is the full size that the reduction is measured
// against.
class RenderResolutionTest : public testing::Test {
protected:
    RenderResolutionTest() {
        eng::registerRenderTypes();
        eng::setScreenSize(1280, 720);
    }
    // Resolution, post-frame state and screen size are all global and would carry over into later
    // tests.
    ~RenderResolutionTest() override {
        eng::clearRenderResolution();
        // Called by hand because no render system runs here to end the frame.
        eng::detail::finishPostFrame();
        eng::setScreenSize(saved_.width, saved_.height);
    }
    eng::CameraPass record(eng::PixelRect viewport) {
        eng::CameraPass pass;
        pass.viewport = viewport;
        eng::detail::buildPostCommands(camera, pass);
        return pass;
    }

    // Initialised before the constructor body changes the screen size, so it holds the size to
    // restore.
    eng::ScreenInfo saved_ = eng::screen();
    eng::World world;
    eng::Camera& camera = test::addCamera(world, {0, 0, -5});
};

TEST_F(RenderResolutionTest, CameraDrawsASmallerImageStretchedOntoItsViewport) {
    eng::setRenderResolution(640, 360);
    const eng::CameraPass pass = record({0, 0, 1280, 720});
    ASSERT_TRUE(pass.colorTarget);
    EXPECT_EQ(pass.colorTarget->width, 640);
    EXPECT_EQ(pass.colorTarget->height, 360);
    ASSERT_EQ(pass.post.size(), 1u);
    // One command, from the small image to the viewport, does the stretching.
    EXPECT_EQ(pass.post[0].source, pass.colorTarget);
    EXPECT_EQ(pass.post[0].destination, nullptr) << "the image still reaches the viewport";
}

TEST_F(RenderResolutionTest, ASmallViewportIsReducedInProportion) {
    eng::setRenderResolution(640, 360);
    const eng::CameraPass pass = record({0, 0, 320, 720});
    ASSERT_TRUE(pass.colorTarget);
    // The viewport shrinks by the screen's ratio, not to the set size: 320 × 640 / 1280 = 160 and
    // 720 × 360 / 720 = 360.
    EXPECT_EQ(pass.colorTarget->width, 160);
    EXPECT_EQ(pass.colorTarget->height, 360);
    // Half of one pixel is held at one.
    EXPECT_EQ(eng::reducedImageSize(1, 1, 1280, 720).width, 1) << "never below one pixel";
}

TEST_F(RenderResolutionTest, BadSizesAreRefusedAndClearingRestoresDirectDrawing) {
    eng::LogCapture log;
    eng::setRenderResolution(0, 360);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
    // A width of 0 stands for no reduction, and the refused call must not have changed it.
    EXPECT_EQ(eng::renderResolution().width, 0) << "still unset";
    eng::setRenderResolution(640, 360);
    eng::clearRenderResolution();
    // A valid size was set just before, so this shows that clearing it took effect.
    EXPECT_TRUE(record({0, 0, 1280, 720}).post.empty()) << "no post work: the camera draws straight on";
}

}  // namespace
