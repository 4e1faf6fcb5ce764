// A line ribbon turns to face the camera, so it is drawn from wherever it is seen: in front of it, behind
// it, above or below it, whichever way its points run, and under a mirrored transform (real frames from the
// offscreen OpenGL ES 3.0 backend; skipped where no GL exists at all).
#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/line_renderer.h"
#include "render_offscreen_fixture.h"
#include "render_scene.h"

namespace {

using eng::Color;
using eng::Vec3;

constexpr int kSize = 64;
constexpr Color kBackground{0, 0, 1, 1};

struct LineView {
    const char* name;
    Vec3 eye;
    Vec3 up;
    bool reversed;  // the points run from +X to -X
    bool mirrored;  // points in the object's space, the object scaled by -1 along X
};

void PrintTo(const LineView& v, std::ostream* os) { *os << v.name; }

class RenderLineSides : public ::testing::TestWithParam<LineView> {
protected:
    void SetUp() override {
        if (!gl.open(world, kSize, kSize)) GTEST_SKIP() << test::kNoGl;
    }

    test::SourceAssets assets;
    eng::World world;
    test::OffscreenGl gl;
};

TEST_P(RenderLineSides, RibbonIsDrawnFromThisSide) {
    const LineView& view = GetParam();
    eng::Camera& camera = test::addCamera(world, view.eye);
    camera.transform().lookAt({0, 0, 0}, view.up);
    camera.backgroundColor = kBackground;
    eng::GameObject& o = world.createObject("Line");
    auto& line = *o.addComponent<eng::LineRenderer>();
    if (view.mirrored) {
        line.useWorldSpace = false;
        o.transform().setLocalScale({-1, 1, 1});
    }
    const Vec3 from{view.reversed ? 2.0f : -2.0f, 0, 0};
    line.setPositions({from, {0, 0, 0}, -from});
    line.startWidth = line.endWidth = 0.5f;
    line.startColor = line.endColor = Color::red();

    world.tick(1.0 / 60.0);
    const eng::PixelImage image = gl.image();
    const int mid = kSize / 2;
    for (int x : {mid - 12, mid, mid + 12}) EXPECT_TRUE(test::near(image.at(x, mid), {255, 0, 0})) << "x " << x;
}

INSTANTIATE_TEST_SUITE_P(
    Views, RenderLineSides,
    ::testing::Values(LineView{"in front", {0, 0, -5}, {0, 1, 0}, false, false},
                      LineView{"behind", {0, 0, 5}, {0, 1, 0}, false, false},
                      LineView{"above", {0, 5, 0}, {0, 0, 1}, false, false},
                      LineView{"below", {0, -5, 0}, {0, 0, 1}, false, false},
                      LineView{"in front, points reversed", {0, 0, -5}, {0, 1, 0}, true, false},
                      LineView{"behind, points reversed", {0, 0, 5}, {0, 1, 0}, true, false},
                      LineView{"in front, mirrored", {0, 0, -5}, {0, 1, 0}, false, true},
                      LineView{"behind, mirrored", {0, 0, 5}, {0, 1, 0}, false, true}));

}  // namespace
