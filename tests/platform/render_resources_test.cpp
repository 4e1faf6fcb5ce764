// Meshes, textures, materials and camera maths: the CPU side of the renderer.
#include <gtest/gtest.h>

#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/render/screenshot.h"
#include "render_scene.h"
#include "temp_folder.h"

namespace {

using eng::Color32;
using eng::Vec3;

constexpr Color32 kMagenta{255, 0, 255, 255};

// Three ways to fail, a missing file, undecodable bytes and a wrong pixel count, each give a
// usable texture instead of null, plus one log line naming the source.
TEST(RenderTextures, BadImagesGiveTheMagentaPlaceholderWithOneLine) {
    eng::LogCapture log;
    const auto missing = eng::loadTexture("textures/not_there.png");
    EXPECT_EQ(missing->pixel(0, 0), kMagenta);
    EXPECT_EQ(log.countContaining("not_there.png"), 1);

    // Emptied between the cases so that each count covers its own failure only.
    log.clear();
    const auto garbage = eng::decodeTexture("not an image", "junk.png");
    EXPECT_EQ(garbage->pixel(1, 1), kMagenta);
    EXPECT_EQ(log.countContaining("junk.png"), 1);

    log.clear();
    // Nine pixels are needed for 3 × 3 and only one is given.
    const auto wrongSize = eng::makeTexture(3, 3, {{1, 2, 3, 4}}, "Short");
    EXPECT_EQ(wrongSize->pixel(0, 0), kMagenta);
    EXPECT_EQ(log.countContaining("Short"), 1);
}

TEST(RenderTextures, PngRoundTripKeepsRowsTopFirst) {
    // Four different colours, so a flip in either direction moves at least one of them. The last
    // has alpha 128 and would come back changed if transparency were lost or multiplied into the
    // colour.
    eng::PixelImage image{2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 128}}};
    test::TempFolder folder;
    ASSERT_TRUE(eng::writePNG(folder.file("t.png"), image));
    const auto bytes = eng::readFileText(folder.file("t.png"));
    // Must hold before the value is dereferenced below.
    ASSERT_TRUE(bytes.has_value());
    const auto t = eng::decodeTexture(*bytes, "t.png");
    ASSERT_EQ(t->width, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(t->pixel(x, y), image.at(x, y)) << x << "," << y;
}

TEST(RenderMeshes, CubeNormalsAgreeWithTheWindingOfItsTriangles) {
    // The rasteriser treats clockwise triangles as front faces; recomputed normals must point out of
    // the cube, matching the ones it was built with.
    const auto cube = eng::makeCubeMesh(2);
    // Copied by value, since the next call overwrites the mesh's own normals.
    const std::vector<Vec3> built = cube->normals();
    cube->recalculateNormals();
    ASSERT_EQ(cube->normals().size(), built.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        // For unit vectors a dot product of 1 means the same direction.
        EXPECT_NEAR(eng::dot(cube->normals()[i], built[i]), 1.0f, 1e-5f) << i;
        // The cube is centred on the origin, so a corner's position points outward: corner (1, 1,
        // 1) with normal (1, 0, 0) gives 1, a reversed normal gives -1.
        EXPECT_GT(eng::dot(built[i], cube->positions()[i]), 0.0f) << "normal " << i << " points inward";
    }
    EXPECT_EQ(cube->bounds().extents, (Vec3{1, 1, 1}));
}

TEST(RenderMeshes, EveryChangeBumpsTheVersionAndBoundsFollowPositions) {
    eng::Mesh mesh;
    auto v = mesh.version();
    mesh.setPositions({{-1, 0, 0}, {3, 2, 0}});
    EXPECT_GT(mesh.version(), v);
    // The middle of the box: (-1 + 3) / 2 = 1 and (0 + 2) / 2 = 1.
    EXPECT_EQ(mesh.bounds().center, (Vec3{1, 1, 0}));
    v = mesh.version();
    mesh.setTriangles({0, 1, 0}, 2);
    EXPECT_GT(mesh.version(), v);
    // Filling index 2 also creates the empty submeshes 0 and 1.
    EXPECT_EQ(mesh.subMeshCount(), 3);
    // An index past the end gives an empty list instead of an error.
    EXPECT_TRUE(mesh.triangles(7).empty());
}

// Per-frame meshes are rewritten in place: the streams' storage is reused, so a steady rebuild allocates
// nothing, and the mesh still reads as changed with bounds of the new positions and one triangle list.
TEST(RenderMeshes, ARewriteReusesTheStreamsAndLeavesOneSubmesh) {
    eng::Mesh mesh;
    // Starts with three submeshes so that the later count of one shows the rewrite dropped the
    // rest.
    mesh.setTriangles({0, 1, 2}, 2);
    const auto write = [&](float x) {
        // The rewrite object ends with the lambda, so the mesh is read only once the rewrite is
        // over.
        eng::MeshRewrite out(mesh);
        EXPECT_TRUE(out.positions.empty() && out.indices.empty()) << "every rewrite starts empty";
        for (float y : {0.0f, 1.0f, 2.0f}) {
            out.positions.push_back({x, y, 0});
            out.colors.push_back(eng::Color::white());
            out.tangents.push_back({1, 0, 0, 1});
        }
        out.indices.insert(out.indices.end(), {0, 1, 2});
    };
    write(1);
    // Taken after the first write; the second has the same number of vertices, so it fits the
    // storage and the address must not change.
    const Vec3* storage = mesh.positions().data();
    const auto version = mesh.version();
    write(5);
    EXPECT_EQ(mesh.positions().data(), storage);
    EXPECT_GT(mesh.version(), version);
    // x is 5 throughout and y runs from 0 to 2, so stale bounds from the first write would show
    // here.
    EXPECT_EQ(mesh.bounds().center, (Vec3{5, 1, 0}));
    EXPECT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(mesh.triangles(0), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.tangents().size(), 3u);
    EXPECT_TRUE(mesh.uvs().empty()) << "a stream not written is left empty";
}

TEST(RenderMaterials, PropertiesKeepTheirKindAndCopiesAreNewMaterials) {
    eng::Material m("unlit", "Base");
    m.setFloat("_Cutoff", 0.5f);
    m.setVector("_Offset", {1, 2, 3, 4});
    EXPECT_EQ(m.color(), eng::Color::white());
    EXPECT_EQ(m.getFloat("_Cutoff"), 0.5f);
    // A value of another kind counts as absent, so the caller's fallback comes back.
    EXPECT_EQ(m.getColor("_Cutoff", eng::Color::red()), eng::Color::red()) << "a float is not a colour";
    EXPECT_EQ(m.getTexture("_MainTex"), nullptr);
    eng::Material copy(m);
    copy.setFloat("_Cutoff", 0.9f);
    EXPECT_NE(copy.id(), m.id());
    EXPECT_EQ(copy.shader, "unlit");
    // The copy was set to 0.9, so the two materials do not share their properties.
    EXPECT_EQ(m.getFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(copy.getVector("_Offset").w, 4);
}

TEST(RenderCameras, WorldToScreenAndMirroredOrthographicView) {
    eng::World world;
    // The screen size is global. It is put back on the last line, which is reached even after a
    // failure because EXPECT checks do not leave the test.
    const eng::ScreenInfo before = eng::screen();
    eng::setScreenSize(200, 100);
    eng::Camera& cam = test::addCamera(world, {0, 0, -10}, {0, 0, 0});
    const Vec3 centre = cam.worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 100, 1e-3f);
    EXPECT_NEAR(centre.y, 50, 1e-3f);
    // z is the distance in front of the camera, here from -10 to 0.
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(cam.worldToScreenPoint({1, 1, 0}).x, 100) << "+X is to the right";
    EXPECT_GT(cam.worldToScreenPoint({1, 1, 0}).y, 50) << "+Y is up";

    cam.orthographic = true;
    // The 200 × 100 screen makes the half width twice the half height, 10 to 5, so (10, 5) would
    // land on (200, 100). The negative size flips both axes and puts it at (0, 0).
    cam.orthographicSize = -5;  // a mirrored map view
    const Vec3 mirrored = cam.worldToScreenPoint({10, 5, 0});  // the top-right corner, unmirrored
    EXPECT_NEAR(mirrored.x, 0, 1e-3f);
    EXPECT_NEAR(mirrored.y, 0, 1e-3f);
    eng::setScreenSize(before.width, before.height);
}

}  // namespace
