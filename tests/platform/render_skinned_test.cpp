// Skinned meshes without GL: bone matrices from the bones' world poses, blended vertices, bounds that follow
// the bones, the matrices the recording backend keeps, and mesh data that does not fit together.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "math_expect.h"
#include "platform/core/log.h"
#include "platform/math/quat.h"
#include "platform/render/recording_device.h"
#include "platform/render/render_system.h"
#include "render_scene.h"
#include "render_skinned_rig.h"

namespace {

using eng::Vec3;
using test::SkinnedStrip;

// Poses the two-bone strip and compares where its vertices land with positions worked out by hand.
// The pose tests call updatePose themselves and skin vertices on the CPU from the renderer's bone
// matrices, while the frame tests tick a world so that culling, queue order and the recorded frame
// come from the render system. The last group spoils mesh data and expects prepare to refuse it.
// The vertices picked here are the left one of each row, at x = -0.25.
constexpr int kRows[3] = {test::kStripUpperVertex, test::kStripMiddleVertex, test::kStripLowerVertex};

class SkinnedPose : public testing::Test {
protected:
    // Where vertex `v` is drawn in the world this frame.
    Vec3 drawn(int v) {
        // The skinned position comes out in the figure's space, so the figure's transform takes it
        // on to the world. The matrices are those of the last updatePose, so a test has to call
        // that after moving a bone.
        const auto& r = strip.renderer;
        return strip.figure.transform().transformPoint(
            eng::skinnedPosition(*r.mesh, r.boneMatrices().data(), static_cast<std::size_t>(v)));
    }

    eng::World world;
    // Built from world, so it has to be declared after it; its members are references to objects
    // that world created.
    SkinnedStrip strip = test::addSkinnedStrip(world);
};

// The bones are children of the figure and move with it, so relative to the figure nothing has
// changed. The comparison is therefore made in the figure's space, against the untouched mesh
// positions.
TEST_F(SkinnedPose, BonesAtRestGiveTheRestMeshWhereverTheFigureStands) {
    strip.figure.transform().setPositionAndRotation({3, 0, 2}, eng::euler(0, 90, 0));
    strip.renderer.updatePose();
    const eng::SkinnedMesh& mesh = *strip.renderer.mesh;
    for (std::size_t v = 0; v < mesh.positions.size(); ++v)
        EXPECT_TRUE(math_expect::near(eng::skinnedPosition(mesh, strip.renderer.boneMatrices().data(), v),
                                      mesh.positions[v], 1e-5f))
            << "vertex " << v;
}

struct BoneMove {
    const char* name;
    std::function<void(SkinnedStrip&)> pose;
    // The world positions of the strip's left vertex in its bottom, middle and top rows.
    std::function<std::array<Vec3, 3>(SkinnedStrip&)> expected;
};
void PrintTo(const BoneMove& c, std::ostream* os) { *os << c.name; }

// SkinnedPose already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SkinnedBoneMove : public SkinnedPose, public testing::WithParamInterface<BoneMove> {};

TEST_P(SkinnedBoneMove, VerticesFollowTheirBonesAndTheBoundsHoldThem) {
    GetParam().pose(strip);
    strip.renderer.updatePose();
    // Asked for only after the pose is applied, because some cases work out their answer from the
    // moved bones' transforms.
    const std::array<Vec3, 3> expected = GetParam().expected(strip);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(math_expect::near(drawn(kRows[row]), expected[static_cast<std::size_t>(row)], 1e-4f))
            << "row " << row;
        EXPECT_TRUE(strip.renderer.worldBounds().contains(drawn(kRows[row]))) << "row " << row;
    }
}

// In the slide case Lower moves 0.5 to the right. The bottom row stays at x = -0.25, the top row
// goes to -0.25 + 0.5 = 0.25, and the shared middle row lands halfway between, at 0.
INSTANTIATE_TEST_SUITE_P(
    Strip, SkinnedBoneMove,
    testing::Values(
        BoneMove{"LowerSlidesHalfAMetreRight",
                 [](SkinnedStrip& s) { s.lower.transform().setLocalPosition({0.5f, 1, 0}); },
                 [](SkinnedStrip&) { return std::array<Vec3, 3>{{{-0.25f, 0.5f, 0}, {0, 1, 0}, {0.25f, 1.5f, 0}}}; }},
        BoneMove{"LowerTurnsAQuarterAboutZ",
                 [](SkinnedStrip& s) { s.lower.transform().setLocalRotation(eng::euler(0, 0, 90)); },
                 [](SkinnedStrip& s) {
                     const eng::Transform& lower = s.lower.transform();
                     // Lower's bind pose is at y = 1, so the middle vertex is (-0.25, 0, 0) in its
                     // space and the top one (-0.25, 0.5, 0). Upper has not moved and holds its
                     // half of the middle vertex at the rest position.
                     const Vec3 middle = (Vec3{-0.25f, 1, 0} + lower.transformPoint({-0.25f, 0, 0})) * 0.5f;
                     return std::array<Vec3, 3>{{{-0.25f, 0.5f, 0}, middle, lower.transformPoint({-0.25f, 0.5f, 0})}};
                 }},
        BoneMove{"UpperTurnsAndCarriesLower",
                 [](SkinnedStrip& s) { s.upper.transform().setLocalRotation(eng::euler(30, 0, -45)); },
                 [](SkinnedStrip& s) {
                     // Lower keeps its local pose under Upper, so both bones turn as one rigid
                     // body and the blend changes nothing. Upper's bind pose is the origin, so
                     // rest positions serve directly as points in its space.
                     const eng::Transform& upper = s.upper.transform();
                     return std::array<Vec3, 3>{{upper.transformPoint({-0.25f, 0.5f, 0}),
                                                 upper.transformPoint({-0.25f, 1, 0}),
                                                 upper.transformPoint({-0.25f, 1.5f, 0})}};
                 }},
        // A ragdoll takes the hips out of the character: the skin stays on the bones, not on the figure.
        BoneMove{"DetachedUpperStaysWhileTheFigureMoves",
                 [](SkinnedStrip& s) {
                     // Detached before the figure moves, or the bones would be carried along. The
                     // skin must then stay at its rest place in the world although the figure is
                     // now at (10, 0, 4).
                     s.upper.transform().setParent(nullptr);
                     s.figure.transform().setPositionAndRotation({10, 0, 4}, eng::euler(0, 120, 0));
                 },
                 [](SkinnedStrip&) {
                     return std::array<Vec3, 3>{{{-0.25f, 0.5f, 0}, {-0.25f, 1, 0}, {-0.25f, 1.5f, 0}}};
                 }}),
    [](const testing::TestParamInfo<BoneMove>& info) { return std::string(info.param.name); });

// Whole frames through the recording backend.
class SkinnedFrame : public testing::Test {
protected:
    void SetUp() override {
        eng::registerRenderTypes();
        world.addSystem(system);
    }
    // The world is declared first and so destroyed last; the system is taken out here, before its
    // own destructor runs.
    void TearDown() override { world.removeSystem(system); }

    eng::World world;
    eng::RecordingDevice device{64, 64};
    eng::RenderSystem system{world, device};
};

// Culled by where the bones are, not where the figure is; the frame carries the renderer's bone matrices.
TEST_F(SkinnedFrame, IsCulledByItsBonesAndRecordsItsMatrices) {
    eng::Camera& camera = test::addCamera(world, {10, 1, -5}, {10, 1, 0});
    camera.orthographic = true;
    camera.orthographicSize = 1;  // sees x from 9 to 11 only
    SkinnedStrip strip = test::addSkinnedStrip(world);

    world.tick(1.0 / 60);
    EXPECT_EQ(device.drawCalls(), 0);
    EXPECT_FALSE(strip.renderer.isVisible());

    // This sets a world position, 10 m to the right of Lower's rest place. The top row now spans x
    // 9.75 to 10.25, inside the view, while the figure and the bottom row remain around x = 0.
    strip.lower.transform().setPosition({10, 1, 0});
    world.tick(1.0 / 60);
    ASSERT_EQ(device.drawCalls(), 1);
    EXPECT_TRUE(strip.renderer.isVisible());
    const eng::FrameData& frame = device.lastFrame();
    const eng::DrawItem& draw = frame.passes[0].draws[0];
    EXPECT_EQ(draw.skin, strip.renderer.mesh.get());
    // firstBone is where this draw's matrices begin in the frame's list; both must fit before the
    // loop indexes them.
    ASSERT_LE(static_cast<std::size_t>(draw.firstBone) + 2, frame.boneMatrices.size());
    for (std::size_t b = 0; b < 2; ++b)
        EXPECT_EQ(frame.boneMatrices[static_cast<std::size_t>(draw.firstBone) + b], strip.renderer.boneMatrices()[b]);
}

// A skinned renderer given a transparent material of its own is drawn with it after the opaque geometry,
// even when it is nearer the camera; its mesh's shared material stays as it was.
TEST_F(SkinnedFrame, OwnTransparentMaterialDrawsInTheTransparentQueue) {
    test::addCamera(world, {0, 1, -5}, {0, 1, 0});
    test::addCube(world, "Wall", {0, 1, 3}, test::coloured(eng::Color::white()));
    SkinnedStrip strip = test::addSkinnedStrip(world);
    // A copy, so that changing the queue and alpha leaves the mesh's shared material alone, as the
    // last two checks confirm.
    auto faded = std::make_shared<eng::Material>(*strip.renderer.drawMaterial());
    faded->renderQueue = eng::kQueueTransparent;
    faded->setColor({1, 1, 1, 0.5f});
    strip.renderer.material = faded;

    world.tick(1.0 / 60);
    const std::vector<eng::DrawItem>& draws = device.lastFrame().passes.at(0).draws;
    ASSERT_EQ(draws.size(), 2u);
    // The wall at z = 3 is 8 m from the camera and the strip only 5 m, yet the wall comes first
    // because it is opaque.
    EXPECT_EQ(draws[0].source->gameObject().name(), "Wall");
    EXPECT_EQ(draws[1].material, faded.get());
    EXPECT_EQ(draws[1].skin, strip.renderer.mesh.get());
    EXPECT_FALSE(strip.renderer.mesh->material->transparent());
    EXPECT_EQ(strip.renderer.mesh->material->color().a, 1);
}

// One way to break a good strip mesh, with a piece of the text the warning must contain.
struct BadSkin {
    const char* name;
    std::function<void(eng::SkinnedMesh&)> spoil;
    const char* problem;
};
void PrintTo(const BadSkin& c, std::ostream* os) { *os << c.name; }

class SkinnedBadData : public testing::TestWithParam<BadSkin> {};

TEST_P(SkinnedBadData, LogsOneLineAndDrawsNothing) {
    // stripMesh has already prepared this mesh once while it was sound. The capture starts after
    // that, so the single warning counted belongs to the second prepare, which must also leave the
    // built mesh null.
    eng::SkinnedMesh mesh = test::stripMesh();
    GetParam().spoil(mesh);
    eng::LogCapture capture;
    mesh.prepare("Spoilt");
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(capture.contains(GetParam().problem)) << (capture.lines().empty() ? "" : capture.lines()[0].text);
    EXPECT_EQ(mesh.mesh, nullptr);

    eng::World world;
    SkinnedStrip strip = test::addSkinnedStrip(world);
    strip.renderer.mesh = eng::Asset<eng::SkinnedMesh>::create(std::move(mesh));
    EXPECT_FALSE(strip.renderer.drawable());
    strip.renderer.updatePose();  // nothing to pose, nothing to crash on
}

// Entry 5 of the bone indices is the second slot of vertex 1 (four per vertex), and 2 is one past
// the bones 0 and 1. That slot has weight 0, so an index is refused even where it would have no
// effect. Likewise, triangle index 6 is one past the six vertices.
INSTANTIATE_TEST_SUITE_P(
    Strip, SkinnedBadData,
    testing::Values(BadSkin{"BoneIndexPastTheBones", [](eng::SkinnedMesh& m) { m.boneIndices[5] = 2; },
                            "past the list"},
                    BadSkin{"TooManyBones",
                            [](eng::SkinnedMesh& m) {
                                // Both lists grow together, so the bone count is what is wrong and
                                // not a mismatch between names and bind poses.
                                m.bones.resize(eng::kMaxSkinBones + 1, "Upper");
                                m.bindPoses.resize(eng::kMaxSkinBones + 1);
                            },
                            "more than 64 bones"},
                    BadSkin{"WeightsShort", [](eng::SkinnedMesh& m) { m.boneWeights.pop_back(); }, "four per vertex"},
                    BadSkin{"TriangleOffTheEnd", [](eng::SkinnedMesh& m) { m.triangles[0] = 6; }, "past the list"}),
    [](const testing::TestParamInfo<BadSkin>& info) { return std::string(info.param.name); });

}  // namespace
