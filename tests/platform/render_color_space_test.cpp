// The colour space through the offscreen GL backend (skipped where no GL exists at all): colours and
// colour textures authored as they look on screen give the same pixels in the gamma and the linear space,
// while lighting and blending add up in linear light in the linear space and the image is encoded once.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/math/color_space.h"
#include "platform/render/texture.h"
#include "render_offscreen_fixture.h"
#include "render_scene.h"

namespace {

using eng::Color;
using eng::ColorSpace;

constexpr int kSize = 32;

// What the cube in front of the camera shows, over a mid-grey background.
enum class Subject { OpaqueGrey, HalfWhiteOverGrey, WhiteLitAtHalf, GreyTexture };

struct ColorSpaceCase {
    ColorSpace space;
    Subject subject;
    int expected;  // each channel of the centre pixel
};
void PrintTo(const ColorSpaceCase& c, std::ostream* os) {
    static const char* const kSubjects[] = {"opaque grey", "half white over grey", "white lit at half",
                                            "grey texture"};
    *os << (c.space == ColorSpace::Linear ? "linear: " : "gamma: ") << kSubjects[static_cast<int>(c.subject)];
}

class RenderColorSpace : public ::testing::TestWithParam<ColorSpaceCase> {
protected:
    void SetUp() override {
        if (!gl.open(world, kSize, kSize)) GTEST_SKIP() << test::kNoGl;
        saved = eng::renderSettings();
        eng::renderSettings() = {};
        test::addCamera(world, {0, 0, -5}).backgroundColor = Color::gray();
    }
    void TearDown() override {
        if (gl.system) eng::renderSettings() = saved;
    }

    std::shared_ptr<eng::Material> material(Subject subject) {
        switch (subject) {
            case Subject::OpaqueGrey: return test::coloured(Color::gray(), "unlit");
            case Subject::HalfWhiteOverGrey: {
                auto m = test::coloured({1, 1, 1, 0.5f}, "unlit");
                m->renderQueue = eng::kQueueTransparent;
                return m;
            }
            case Subject::WhiteLitAtHalf: {
                eng::renderSettings().ambientLight = Color::black();
                auto& sun = *world.createObject("Sun").addComponent<eng::Light>();
                sun.transform().setForward({0, 0, 1});  // straight onto the face the camera sees
                sun.intensity = 0.5f;
                return test::coloured(Color::white(), "lit");
            }
            case Subject::GreyTexture: {
                auto m = test::coloured(Color::white(), "unlit");
                m->setTexture("_MainTex", eng::makeSolidTexture({128, 128, 128, 255}));
                return m;
            }
        }
        return nullptr;
    }

    test::SourceAssets assets;
    eng::World world;
    test::OffscreenGl gl;
    eng::RenderSettings saved;
};

TEST_P(RenderColorSpace, ColoursLookAuthoredAndLightAndBlendingAddUpInTheirSpace) {
    const ColorSpaceCase& c = GetParam();
    eng::renderSettings().colorSpace = c.space;
    test::addCube(world, "Cube", {0, 0, 0}, material(c.subject));
    world.tick(1.0 / 60.0);
    const eng::PixelImage image = gl.image();
    const auto v = static_cast<uint8_t>(c.expected);
    EXPECT_TRUE(test::near(image.at(kSize / 2, kSize / 2), {v, v, v, 255}, 2));
    EXPECT_TRUE(test::near(image.at(0, 0), {128, 128, 128, 255}, 2)) << "the mid-grey background";
}

// Linear-space values: 0.5 lit or blended is half the light, which encodes to 188 (0.5 over mid-grey's
// 0.216 gives 0.608, encoded 204); in the gamma space the same arithmetic runs on the encoded values.
INSTANTIATE_TEST_SUITE_P(Table, RenderColorSpace, testing::Values(
    ColorSpaceCase{ColorSpace::Gamma, Subject::OpaqueGrey, 128},
    ColorSpaceCase{ColorSpace::Linear, Subject::OpaqueGrey, 128},
    ColorSpaceCase{ColorSpace::Gamma, Subject::HalfWhiteOverGrey, 191},
    ColorSpaceCase{ColorSpace::Linear, Subject::HalfWhiteOverGrey, 204},
    ColorSpaceCase{ColorSpace::Gamma, Subject::WhiteLitAtHalf, 128},
    ColorSpaceCase{ColorSpace::Linear, Subject::WhiteLitAtHalf, 188},
    ColorSpaceCase{ColorSpace::Gamma, Subject::GreyTexture, 128},
    ColorSpaceCase{ColorSpace::Linear, Subject::GreyTexture, 128}
));

TEST(ColorSpaceCurve, DecodingAndEncodingAreInversesAtKnownPoints) {
    EXPECT_NEAR(eng::linearFromSrgb(0.5f), 0.2140f, 1e-4f);
    EXPECT_NEAR(eng::srgbFromLinear(0.5f), 0.7354f, 1e-4f);
    EXPECT_FLOAT_EQ(eng::linearFromSrgb(0.02f), 0.02f / 12.92f);  // the straight toe
    for (float v : {0.0f, 0.01f, 0.3f, 1.0f}) EXPECT_NEAR(eng::srgbFromLinear(eng::linearFromSrgb(v)), v, 1e-5f);
    const Color decoded = eng::linearFromSrgb(Color{0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(decoded.a, 0.5f) << "alpha is coverage, not colour";
}

}  // namespace
