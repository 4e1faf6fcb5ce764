// Billboards and trails through the recording backend: world size whatever the object's scale, culling,
// and a trail's points by distance and age, its widths and its clear().
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/billboard.h"
#include "platform/render/recording_device.h"
#include "platform/render/trail_renderer.h"
#include "render_scene.h"

namespace {

using eng::Vec3;

constexpr double kStep = 0.125;

class RenderFacing : public ::testing::Test {
protected:
    void SetUp() override {
        eng::registerRenderTypes();
        world.addSystem(system);
        test::addCamera(world, {0, 0, -10}, {0, 0, 0});
    }
    void TearDown() override { world.removeSystem(system); }
    void frame() { world.tick(kStep); }
    const eng::DrawItem* drawOf(const eng::Component& c) const {
        for (const eng::DrawItem& d : device.lastFrame().passes.at(0).draws)
            if (d.source == &c) return &d;
        return nullptr;
    }

    eng::World world;
    eng::RecordingDevice device{320, 240};
    eng::RenderSystem system{world, device};
};

TEST_F(RenderFacing, BillboardKeepsItsWorldSizeWhateverTheObjectsScaleAndTurn) {
    eng::GameObject& o = world.createObject("Marker");
    o.transform().setPosition({1, 2, 3});
    o.transform().setLocalScale({5, 5, 5});
    o.transform().setEulerAngles({0, 45, 30});
    auto& b = *o.addComponent<eng::Billboard>();
    b.size = {2, 1};
    b.color = eng::Color::red();
    frame();
    const eng::DrawItem* d = drawOf(b);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(eng::multiplyPoint3x4(d->model, {0, 0, 0}), Vec3(1, 2, 3));
    EXPECT_EQ(eng::multiplyPoint3x4(d->model, {1, 1, 1}), Vec3(2, 3, 4));  // no scale, no turn
    ASSERT_EQ(d->mesh->normals().size(), 4u);
    for (const Vec3& corner : d->mesh->normals()) {
        EXPECT_FLOAT_EQ(std::abs(corner.x), 1.0f);  // half of the size, in world units
        EXPECT_FLOAT_EQ(std::abs(corner.y), 0.5f);
    }
    EXPECT_EQ(d->mesh->colors()[0], eng::Color::red());
    EXPECT_TRUE(d->material->transparent());
}

TEST_F(RenderFacing, BillboardOutOfViewOrDisabledIsNotDrawn) {
    auto& behind = *world.createObject("Behind").addComponent<eng::Billboard>();
    behind.transform().setPosition({0, 0, -20});
    auto& off = *world.createObject("Off").addComponent<eng::Billboard>();
    off.setEnabled(false);
    auto& seen = *world.createObject("Seen").addComponent<eng::Billboard>();
    frame();
    EXPECT_EQ(device.drawCalls(), 1);
    EXPECT_TRUE(seen.isVisible());
    EXPECT_FALSE(behind.isVisible());
}

class RenderTrail : public RenderFacing {
protected:
    void SetUp() override {
        RenderFacing::SetUp();
        trail = world.createObject("Tracer").addComponent<eng::TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.5f;
    }
    void moveTo(float x) {
        trail->transform().setPosition({x, 0, 0});
        frame();
    }
    eng::TrailRenderer* trail = nullptr;
};

TEST_F(RenderTrail, KeepsPointsApartByDistanceAndDropsThemByAge) {
    moveTo(0);
    moveTo(0.2f);  // too close to the last kept point
    EXPECT_EQ(trail->positionCount(), 1);
    for (int i = 1; i <= 10; ++i) moveTo(static_cast<float>(i));
    // Points live 0.5 s: the last five frames' points (and the one just made at this frame).
    ASSERT_EQ(trail->positionCount(), 5);
    EXPECT_EQ(trail->getPosition(0), Vec3(6, 0, 0));
    EXPECT_EQ(trail->getPosition(4), Vec3(10, 0, 0));
    EXPECT_NE(drawOf(*trail), nullptr);

    for (int i = 0; i < 5; ++i) moveTo(10);  // standing still: the tail catches up
    EXPECT_EQ(trail->positionCount(), 1);      // the object's own place: no ribbon
    EXPECT_EQ(drawOf(*trail), nullptr);
}

TEST_F(RenderTrail, WidthRunsFromStartAtTheObjectToEndAtTheTail) {
    trail->startWidth = 0.4f;
    trail->endWidth = 0.1f;
    for (int i = 0; i <= 3; ++i) moveTo(static_cast<float>(i));
    const eng::DrawItem* d = drawOf(*trail);
    ASSERT_NE(d, nullptr);
    const auto& positions = d->mesh->positions();
    const auto& uvs = d->mesh->uvs();
    ASSERT_GE(positions.size(), 4u);
    EXPECT_EQ(positions.front(), Vec3(3, 0, 0));
    EXPECT_FLOAT_EQ(std::abs(uvs.front().y), 0.2f);
    EXPECT_EQ(positions.back(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(std::abs(uvs.back().y), 0.05f);
}

TEST_F(RenderTrail, ClearedTrailDoesNotStreakFromItsOldPlace) {
    moveTo(0);
    moveTo(1);
    trail->clear();
    EXPECT_EQ(trail->positionCount(), 0);
    moveTo(-4);  // a pooled tracer shown again somewhere else
    moveTo(-3);
    ASSERT_EQ(trail->positionCount(), 2);
    EXPECT_EQ(trail->getPosition(0), Vec3(-4, 0, 0));

    trail->emitting = false;  // stopped: the trail only shrinks
    moveTo(2);
    EXPECT_EQ(trail->positionCount(), 2);
}

}  // namespace
