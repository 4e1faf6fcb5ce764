// Full-screen work through the recording backend: which cameras get an image of their own, what the
// image effects and pipeline passes record, and that the chain always ends on the camera's viewport.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/post_pass.h"
#include "platform/render/recording_device.h"
#include "platform/scene/type_info.h"
#include "render_scene.h"

namespace {

using eng::FullScreenCommand;
using eng::RenderTexturePtr;

// Draws its source through its material into the destination, with its own pass index.
struct Tint : eng::ImageEffect {
    eng::Material material{"example_fullscreen", "Tint"};
    int pass = 0;
    // The destination is handed on as it comes, null included: null stands for the camera's
    // viewport.
    void onRenderImage(eng::RenderCommands& commands, const RenderTexturePtr& source,
                       const RenderTexturePtr& destination) override {
        commands.draw(source, destination, material, pass);
    }
};

// The colour-grading shape: copy the camera image to a temporary, draw it back through the material.
struct GradePass : eng::RenderPass {
    eng::Material material{"example_fullscreen", "Grade"};
    RenderTexturePtr temporary;
    // Grows with each execute and is never emptied, so a test that compares the whole list must do
    // so after its first frame.
    std::vector<const eng::Camera*> cameras;
    int cleanups = 0;
    void execute(eng::RenderCommands& commands, const eng::Camera& camera, const RenderTexturePtr& color) override {
        cameras.push_back(&camera);
        // The image cannot be read and drawn into in one draw, so the pass reads from a copy of
        // the same size.
        temporary = eng::getTemporary(commands.width(), commands.height());
        commands.copy(color, temporary);
        commands.draw(temporary, color, material, 1);
    }
    // Gives the temporary back so that a later request can reuse it; without this each camera and
    // frame would take another one.
    void cameraCleanup() override {
        ++cleanups;
        eng::releaseTemporary(temporary);
    }
};

class RenderPost : public ::testing::Test {
protected:
    void SetUp() override {
        eng::registerRenderTypes();
        // Tint is this test's own type, so registerRenderTypes() cannot cover it.
        eng::registerType<Tint>("Tint");
        world.addSystem(system);
        camera = &test::addCamera(world, {0, 0, -5});
    }
    void TearDown() override {
        // The list of passes does not belong to the world, so `grade` would stay in it after the
        // fixture is gone. This also runs for tests that never added the pass or already removed
        // it.
        eng::removeRenderPass(grade);
        world.removeSystem(system);
    }
    // Returns the first camera's pass inside the device's last frame, so read it before recording
    // another frame.
    const eng::CameraPass& frame() {
        world.tick(1.0 / 60.0);
        return device.lastFrame().passes.at(0);
    }

    eng::World world;
    eng::RecordingDevice device{320, 240};
    eng::RenderSystem system{world, device};
    eng::Camera* camera = nullptr;
    GradePass grade;
};

TEST_F(RenderPost, CameraWithoutEffectsDrawsStraightOntoTheFrame) {
    const eng::CameraPass& pass = frame();
    // Null means that no separate image was made.
    EXPECT_EQ(pass.colorTarget, nullptr);
    EXPECT_TRUE(pass.post.empty());
}

TEST_F(RenderPost, ImageEffectTakesTheCameraImageAndDrawsOntoTheViewport) {
    // The right half of the 320 × 240 device, hence the 160 × 240 image below.
    camera->rect = {0.5f, 0, 0.5f, 1};
    Tint& tint = *camera->gameObject().addComponent<Tint>();
    tint.pass = 1;
    const eng::CameraPass& pass = frame();
    ASSERT_NE(pass.colorTarget, nullptr);
    EXPECT_EQ(pass.colorTarget->width, 160);  // the viewport's size
    EXPECT_EQ(pass.colorTarget->height, 240);
    // The scene itself is drawn into this image, so it needs a depth buffer.
    EXPECT_TRUE(pass.colorTarget->depth);
    ASSERT_EQ(pass.post.size(), 1u);
    const FullScreenCommand& c = pass.post[0];
    EXPECT_EQ(c.source, pass.colorTarget);
    EXPECT_EQ(c.destination, nullptr);
    EXPECT_EQ(c.material, &tint.material);
    EXPECT_EQ(c.pass, 1);

    tint.setEnabled(false);  // a disabled effect is no effect
    // Not only is the command gone: the camera stops taking an image of its own.
    EXPECT_EQ(frame().colorTarget, nullptr);
}

TEST_F(RenderPost, SeveralEffectsChainThroughTemporariesAndOnlyTheLastReachesTheViewport) {
    camera->gameObject().addComponent<Tint>();
    camera->gameObject().addComponent<Tint>();
    camera->gameObject().addComponent<Tint>();
    // If effects were gathered from the whole world, the chain below would have four commands
    // instead of three.
    test::addCamera(world, {0, 0, 5}, {0, 0, 0}, "Other").gameObject().addComponent<Tint>();  // not this camera's
    const eng::CameraPass& pass = frame();
    ASSERT_EQ(pass.post.size(), 3u);
    EXPECT_EQ(pass.post[0].source, pass.colorTarget);
    // Each effect reads what the one before it wrote: image to first temporary, first to second,
    // second to viewport. No step writes back into the camera image.
    for (std::size_t i = 1; i < 3; ++i) {
        ASSERT_NE(pass.post[i - 1].destination, nullptr);
        EXPECT_NE(pass.post[i - 1].destination, pass.colorTarget);
        EXPECT_EQ(pass.post[i].source, pass.post[i - 1].destination);
    }
    EXPECT_EQ(pass.post[2].destination, nullptr);
}

TEST_F(RenderPost, PipelinePassRunsForEveryCameraThenTheImageIsCopiedOut) {
    eng::Camera& second = test::addCamera(world, {0, 0, 5}, {0, 0, 0}, "Second");
    eng::addRenderPass(grade);
    eng::addRenderPass(grade);  // once only
    frame();
    ASSERT_EQ(device.lastFrame().passes.size(), 2u);
    EXPECT_EQ(grade.cameras, (std::vector<const eng::Camera*>{camera, &second}));
    // One cleanup for each of the two cameras; a pass listed twice would make four.
    EXPECT_EQ(grade.cleanups, 2);
    for (const eng::CameraPass& pass : device.lastFrame().passes) {
        ASSERT_EQ(pass.post.size(), 3u);
        EXPECT_EQ(pass.post[0].source, pass.colorTarget);  // copy out
        // A command without a material is a plain copy.
        EXPECT_EQ(pass.post[0].material, nullptr);
        EXPECT_EQ(pass.post[1].destination, pass.colorTarget);  // draw back, pass 1
        EXPECT_EQ(pass.post[1].pass, 1);
        EXPECT_EQ(pass.post[2].source, pass.colorTarget);  // the graded image onto the viewport
        EXPECT_EQ(pass.post[2].destination, nullptr);
    }

    // With an image effect too, the effect takes the graded image instead of the plain copy.
    camera->gameObject().addComponent<Tint>();
    const eng::CameraPass& graded = frame();
    // Still three commands: the copy aside, the draw back, and the effect in place of the closing
    // copy.
    ASSERT_EQ(graded.post.size(), 3u);
    EXPECT_NE(graded.post[2].material, nullptr);
    EXPECT_EQ(graded.post[2].source, graded.colorTarget);

    eng::removeRenderPass(grade);
    // Removing the pass leaves the frame already recorded as it was; the change shows only in the
    // next one.
    EXPECT_EQ(device.lastFrame().passes.size(), 2u);
    frame();
    // Checks the second camera, because the first still has its Tint and so keeps an image.
    EXPECT_EQ(device.lastFrame().passes[1].colorTarget, nullptr);
}

TEST_F(RenderPost, TemporaryTargetsAreReusedFromFrameToFrame) {
    eng::addRenderPass(grade);
    camera->gameObject().addComponent<Tint>();
    camera->gameObject().addComponent<Tint>();
    frame();
    const RenderTexturePtr image = device.lastFrame().passes[0].colorTarget;
    test::addCamera(world, {0, 0, 5}, {0, 0, 0}, "Second");
    // The second camera needs targets of its own, so this frame lets the pool grow to its full
    // size before the count is taken.
    frame();
    const int pooled = eng::temporaryCount();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(eng::temporaryCount(), pooled);
    // The same texture object, not merely one of equal size.
    EXPECT_EQ(device.lastFrame().passes[0].colorTarget, image);
}

TEST(RenderTargets, TemporariesOfOneSizeAreSharedOnlyOnceReleased) {
    const RenderTexturePtr a = eng::getTemporary(32, 16);
    const RenderTexturePtr b = eng::getTemporary(32, 16);
    EXPECT_NE(a, b);
    EXPECT_NE(eng::getTemporary(32, 16, true), a);  // with depth: another kind
    eng::releaseTemporary(a);
    // `b` is still held, so the released `a` is the one handed out.
    EXPECT_EQ(eng::getTemporary(32, 16), a);
    EXPECT_NE(eng::getTemporary(16, 32), a);
    // A width of 0 is raised to 1.
    EXPECT_EQ(eng::makeRenderTexture(0, -3)->width, 1);
}

}  // namespace
