// A skinned mesh on the GPU draws where its bones are, and its material's alpha blends it over what lies
// behind only in the transparent queue (skipped where no GL exists at all).
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "render_offscreen_fixture.h"
#include "render_scene.h"
#include "render_skinned_rig.h"

namespace {

using eng::Color32;
using test::near;

constexpr int kSize = 64;

TEST(RenderSkinnedOffscreen, StripBendsToFollowItsLowerBone) {
    test::SourceAssets assets;
    eng::World world;
    test::OffscreenGl gl;
    if (!gl.open(world, kSize, kSize)) GTEST_SKIP() << test::kNoGl;
    const eng::RenderSettings saved = eng::renderSettings();
    eng::renderSettings() = {};
    eng::renderSettings().ambientLight = eng::Color::white();  // no lights: the vertex colour as it is
    eng::Camera& camera = test::addCamera(world, {0, 1, -5}, {0, 1, 0});
    camera.orthographic = true;
    camera.orthographicSize = 2;  // 16 pixels a metre, (0, 1) in the middle
    camera.backgroundColor = {0, 0, 1, 1};
    test::SkinnedStrip strip = test::addSkinnedStrip(world, eng::Color::red());
    auto pixel = [&](float x, float y) {
        return gl.image().at(kSize / 2 + static_cast<int>(x * 16), kSize / 2 - static_cast<int>((y - 1) * 16));
    };
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};

    world.tick(1.0 / 60);
    EXPECT_TRUE(near(pixel(0, 1.4f), red));
    EXPECT_TRUE(near(pixel(1.5f, 1.4f), blue));

    // The top row moves to x 1.25..1.75 with its bone, the shared middle row half as far (0.5..1): at
    // y = 1.4 the strip spans x 1.1..1.6.
    strip.lower.transform().setLocalPosition({1.5f, 1, 0});
    world.tick(1.0 / 60);
    EXPECT_TRUE(near(pixel(1.35f, 1.4f), red)) << "the top went with its bone";
    EXPECT_TRUE(near(pixel(0, 1.4f), blue)) << "and left its rest place";
    EXPECT_TRUE(near(pixel(0, 0.55f), red)) << "the bottom row stayed on the upper bone";
    eng::renderSettings() = saved;
}

struct SkinAlphaCase {
    const char* name;
    int queue;
    float alpha;
    Color32 expected;  // the red strip over the blue background
};
void PrintTo(const SkinAlphaCase& c, std::ostream* os) { *os << c.name; }

class RenderSkinnedAlpha : public testing::TestWithParam<SkinAlphaCase> {};

TEST_P(RenderSkinnedAlpha, BlendsByTheMaterialAlphaOnlyInTheTransparentQueue) {
    const SkinAlphaCase& c = GetParam();
    test::SourceAssets assets;
    eng::World world;
    test::OffscreenGl gl;
    if (!gl.open(world, kSize, kSize)) GTEST_SKIP() << test::kNoGl;
    const eng::RenderSettings saved = eng::renderSettings();
    eng::renderSettings() = {};
    eng::renderSettings().ambientLight = eng::Color::white();
    eng::Camera& camera = test::addCamera(world, {0, 1, -5}, {0, 1, 0});
    camera.orthographic = true;
    camera.orthographicSize = 2;
    camera.backgroundColor = {0, 0, 1, 1};
    test::SkinnedStrip strip = test::addSkinnedStrip(world, eng::Color::red());
    auto material = std::make_shared<eng::Material>(*strip.renderer.drawMaterial());
    material->renderQueue = c.queue;
    material->setColor({1, 1, 1, c.alpha});
    strip.renderer.material = material;

    world.tick(1.0 / 60);
    EXPECT_TRUE(near(gl.image().at(kSize / 2, kSize / 2 - 6), c.expected));
    eng::renderSettings() = saved;
}

INSTANTIATE_TEST_SUITE_P(
    Queues, RenderSkinnedAlpha,
    testing::Values(SkinAlphaCase{"OpaqueIgnoresAlpha", eng::kQueueOpaque, 0.5f, {255, 0, 0, 255}},
                    SkinAlphaCase{"HalfTransparent", eng::kQueueTransparent, 0.5f, {128, 0, 128, 255}},
                    SkinAlphaCase{"QuarterVisible", eng::kQueueTransparent, 0.25f, {64, 0, 191, 255}},
                    SkinAlphaCase{"FullyClear", eng::kQueueTransparent, 0, {0, 0, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
