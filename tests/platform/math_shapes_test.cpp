/*
 * Tests rectangles, boxes, planes and colours with small hand-checked values. Tables cover the ray
 * hits and the hex parsing; the remaining tests call the operations directly. In the box growth
 * test each step changes the same object, so the later expectations depend on the earlier calls
 * and their order. Several cases sit exactly on an edge to fix whether touching counts as inside.
 */
#include <gtest/gtest.h>

#include <string>

#include "math_expect.h"
#include "platform/math/color.h"
#include "platform/math/geometry.h"

using eng::Bounds;
using eng::Color;
using eng::Plane;
using eng::Ray;
using eng::Rect;
using eng::Vec2;
using eng::Vec3;
using math_expect::near;

TEST(MathShapes, RectEdges) {
    // Position first, then size: the rectangle spans x 10..40 and y 20..60, which puts its centre
    // at (25, 40).
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.center(), Vec2(25, 40));
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_FALSE(r.contains({40, 30}));  // the maximum edge is outside
    EXPECT_TRUE(r.overlaps({39, 59, 5, 5}));
    EXPECT_FALSE(r.overlaps({40, 20, 5, 5}));  // touching only
}

TEST(MathShapes, BoundsIntersectRayTable) {
    const Bounds box{{0, 0, 10}, {1, 2, 3}};  // x -1..1, y -2..2, z 7..13
    struct Case {
        const char* what;
        Ray ray;
        bool hit;
        float distance;
    };
    // The distance is measured in world units, not in multiples of the direction: a direction of
    // length 9 still gives 7, the gap from z 0 to the near face. In the diagonal miss x grows as
    // fast as z, so at z 7 the ray is already at x 7, far outside -1..1. A ray running along a
    // face counts as a hit.
    const Case cases[] = {
        {"straight ahead", Ray{{0, 0, 0}, {0, 0, 1}}, true, 7},
        {"unnormalised direction", Ray{{0, 0, 0}, {0, 0, 9}}, true, 7},
        {"from the side", Ray{{5, 1, 10}, {-1, 0, 0}}, true, 4},
        {"starting inside", Ray{{0, 0, 10}, {0, 1, 0}}, true, 0},
        {"pointing away", Ray{{0, 0, 0}, {0, 0, -1}}, false, 0},
        {"parallel beside the box", Ray{{2, 0, 0}, {0, 0, 1}}, false, 0},
        {"diagonal miss", Ray{{0, 0, 0}, {1, 0, 1}}, false, 0},
        {"grazing a face", Ray{{1, 0, 0}, {0, 0, 1}}, true, 7},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the 0 expected on a miss shows the call wrote the output.
        float distance = -1;
        EXPECT_EQ(box.intersectRay(c.ray, distance), c.hit) << c.what;
        EXPECT_NEAR(distance, c.distance, 1e-5f) << c.what;
    }
}

TEST(MathShapes, BoundsGrowAndMeasure) {
    Bounds b{{0, 0, 0}, {1, 1, 1}};
    b.encapsulate(Vec3{3, 0, 0});
    EXPECT_EQ(b.min(), Vec3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vec3(3, 1, 1));
    b.encapsulate(Bounds{{0, 5, 0}, {1, 1, 1}});
    EXPECT_EQ(b.max(), Vec3(3, 6, 1));
    // Expanding by 2 adds 2 to the full size, one unit on each side: (4, 7, 2) becomes (6, 9, 4),
    // and the box now spans x -2..4, y -2..7 and z -2..2.
    b.expand(2);
    EXPECT_EQ(b.size(), Vec3(6, 9, 4));
    // The maximum corner belongs to a box, unlike the maximum edge of a Rect.
    EXPECT_TRUE(b.contains(b.max()));
    EXPECT_TRUE(b.intersects(Bounds{{5, 0, 0}, {1, 1, 1}}));  // touching faces
    EXPECT_FALSE(b.intersects(Bounds{{6, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(b.closestPoint({0, 0, 0}), Vec3(0, 0, 0));
    EXPECT_EQ(b.closestPoint({10, 0, 0}), Vec3(4, 0, 0));
    // The point lies 3 beyond the x face and 4 beyond the z face, so the squared distance is 25.
    EXPECT_EQ(b.sqrDistance({7, 0, 6}), 3.0f * 3.0f + 4.0f * 4.0f);
}

TEST(MathShapes, PlaneSidesAndRaycast) {
    // The normal is given with length 3 and must be stored at unit length, or the distances below
    // would come out three times too large.
    const Plane ground{Vec3::up() * 3, Vec3{5, 2, 5}};  // y = 2
    EXPECT_EQ(ground.normal, Vec3::up());
    EXPECT_EQ(ground.getDistanceToPoint({0, 5, 0}), 3.0f);
    EXPECT_FALSE(ground.getSide({0, 1, 0}));
    EXPECT_EQ(ground.closestPointOnPlane({1, 9, 1}), Vec3(1, 2, 1));

    float enter = -1;
    EXPECT_TRUE(ground.raycast(Ray{{0, 10, 0}, {0, -1, 0}}, enter));
    EXPECT_FLOAT_EQ(enter, 8.0f);
    // A plane behind the ray is reported as no hit, but the signed distance is still written: -8.
    // A parallel ray writes 0, so the return value has to be read along with the distance.
    EXPECT_FALSE(ground.raycast(Ray{{0, 10, 0}, {0, 1, 0}}, enter));
    EXPECT_FLOAT_EQ(enter, -8.0f);
    EXPECT_FALSE(ground.raycast(Ray{{0, 10, 0}, {1, 0, 0}}, enter));
    EXPECT_EQ(enter, 0.0f);

    // The point order decides which side the normal faces: here the cross product of the two
    // edges, +z with +x, gives +y.
    Plane fromPoints{Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{1, 0, 0}};
    EXPECT_TRUE(near(fromPoints.normal, Vec3::up()));
    fromPoints.flip();
    EXPECT_TRUE(fromPoints.getSide({0, -1, 0}));
}

TEST(MathShapes, ColorFromHexTable) {
    struct Case {
        std::string text;
        bool ok;
        eng::Color32 bytes;
    };
    // Six digits imply an alpha of 255; eight set it. "#FF 000" has the right length, so it must
    // be rejected for the space itself. The bytes of rejected rows are not compared.
    const Case cases[] = {
        {"#FF8000", true, {255, 128, 0, 255}},
        {"#ff800040", true, {255, 128, 0, 64}},
        {"#00000000", true, {0, 0, 0, 0}},
        {"FF8000", false, {}},
        {"#FF80", false, {}},
        {"#FF800", false, {}},
        {"#GG8000", false, {}},
        {"#FF 000", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        const auto parsed = Color::fromHex(c.text);
        // A fatal check, because the row's remaining comparison makes no sense once the parse
        // outcome is wrong.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (parsed) {
            EXPECT_EQ(eng::toRGBA8(*parsed), c.bytes) << c.text;
        }
    }
}

TEST(MathShapes, ColorBytesClampAndRound) {
    // Channels are clamped to 0..1 and then rounded to the nearest byte: 0.5 * 255 = 127.5 becomes
    // 128, and 0.999 * 255 = 254.7 becomes 255.
    EXPECT_EQ(eng::toRGBA8(Color{1.2f, -0.1f, 0.5f, 0.999f}), (eng::Color32{255, 0, 128, 255}));
    EXPECT_EQ(eng::toRGBA8(eng::fromRGBA8({1, 2, 254, 127})), (eng::Color32{1, 2, 254, 127}));
    EXPECT_EQ(eng::approach(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(eng::lerp(Color::clear(), Color::red(), 3), Color::red());
}
