// Debug shapes stay for their duration of frame time.
#include <gtest/gtest.h>

#include "platform/core/debug_draw.h"

namespace {

TEST(DebugDraw, ShapesExpireAtFrameEndByDuration) {
    // The shape list outlives a single test, so leftovers from elsewhere would upset the counts
    // below.
    eng::debugDraw::clear();
    eng::debugDraw::line({0, 0, 0}, {1, 0, 0}, eng::Color::red());  // this frame only
    eng::debugDraw::box(eng::Bounds{{1, 2, 3}, {0.5f, 0.5f, 0.5f}}, eng::Color::green(), 0.5f);
    ASSERT_EQ(eng::debugDraw::shapes().size(), 2u);
    // Read only before endFrame(), which removes entries from the list this refers into.
    const eng::DebugShape& box = eng::debugDraw::shapes()[1];
    EXPECT_EQ(box.kind, eng::DebugShapeKind::Box);
    EXPECT_EQ(box.a, (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(box.b, (eng::Vec3{0.5f, 0.5f, 0.5f}));

    // The line goes and the box, with 0.5 - 0.25 = 0.25 s left, moves from index 1 to 0.
    eng::debugDraw::endFrame(0.25f);
    ASSERT_EQ(eng::debugDraw::shapes().size(), 1u);
    EXPECT_EQ(eng::debugDraw::shapes()[0].kind, eng::DebugShapeKind::Box);
    eng::debugDraw::endFrame(0.25f);  // its half second is used up
    EXPECT_TRUE(eng::debugDraw::shapes().empty());

    // With 10 s to live, only clear() can explain the empty list.
    eng::debugDraw::sphere({}, 1, eng::Color::white(), 10);
    eng::debugDraw::clear();
    EXPECT_TRUE(eng::debugDraw::shapes().empty());
}

}  // namespace
