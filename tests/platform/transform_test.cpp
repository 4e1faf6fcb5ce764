// Transform hierarchy: world/local conversions, re-parenting and rotation rules.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/world.h"

namespace {

// Checks Transform through a small World: conversion between local and world space, re-parenting,
// hierarchy lookups, refused values and lookAt. Each test builds its own objects and compares
// vectors through this helper, which allows a small error per component because poses pass through
// float rotations and scales. Tests of refused input open a LogCapture just before the bad call
// and then check both the logged count and that the old state is kept.
void expectNear(const eng::Vec3& a, const eng::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    eng::World world;
};

TEST_F(TransformTest, ChildWorldPoseFollowsParentTranslationRotationAndScale) {
    auto& parent = world.createObject("Parent");
    auto& child = world.createObject("Child", &parent.transform());
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});  // left-handed: forward turns to +X
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the
    // parent's (10, 0, 0), which gives 12.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    expectNear(child.transform().lossyScale(), {2, 2, 2});
    expectNear(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is only rotated, so its length stays 1; a vector is also scaled, hence the 2 on
    // the next line.
    expectNear(parent.transform().transformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(parent.transform().transformVector({0, 0, 1}), {2, 0, 0});
    // Moving the parent later moves the cached child too.
    parent.transform().setPosition({0, 5, 0});
    expectNear(child.transform().position(), {2, 5, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNot) {
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    a.transform().setPosition({1, 2, 3});
    a.transform().setEulerAngles({0, 45, 0});
    b.transform().setPosition({5, 0, 0});
    b.transform().setEulerAngles({0, 30, 0});
    b.transform().setParent(&a.transform());
    expectNear(b.transform().position(), {5, 0, 0});
    // Under a parent turned by 45 degrees the local yaw becomes 30 - 45 = -15, and combining the
    // two must give 30 again. The wider tolerance leaves room for rounding in the angles.
    expectNear(b.transform().eulerAngles(), {0, 30, 0}, 1e-3f);
    auto& c = world.createObject("C");
    c.transform().setLocalPosition({0, 0, 1});
    // With false the local values are kept instead, so the world pose is what changes.
    c.transform().setParent(&a.transform(), false);
    expectNear(c.transform().localPosition(), {0, 0, 1});
}

TEST_F(TransformTest, HierarchyRulesFindSiblingOrderAndCycles) {
    auto& root = world.createObject("Root");
    auto& body = world.createObject("Body", &root.transform());
    auto& head = world.createObject("Head", &body.transform());
    auto& arm = world.createObject("Arm", &body.transform());
    EXPECT_EQ(root.transform().find("Body/Head"), &head.transform());
    EXPECT_EQ(root.transform().find("Head"), nullptr);  // only direct children by plain name
    EXPECT_EQ(arm.transform().siblingIndex(), 1);
    arm.transform().setAsFirstSibling();
    EXPECT_EQ(body.transform().child(0), &arm.transform());
    eng::LogCapture capture;
    root.transform().setParent(&head.transform());  // would make a cycle
    // The refused call leaves Root without a parent and logs one error.
    EXPECT_EQ(root.transform().parent(), nullptr);
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1);
}

TEST_F(TransformTest, BadRotationsAndPositionsAreRefusedWithAWarning) {
    auto& o = world.createObject("O");
    o.transform().setEulerAngles({0, 90, 0});
    eng::LogCapture capture;
    // A zero quaternion has no length to normalise by, and a NaN position would spread to every
    // child. Each call gives one warning, and the checks below find the earlier rotation and
    // position unchanged.
    o.transform().setRotation(eng::Quat{0, 0, 0, 0});
    o.transform().setPosition({std::nanf(""), 0, 0});
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 2);
    expectNear(o.transform().forward(), {1, 0, 0});
    expectNear(o.transform().position(), {0, 0, 0});
    // A non-unit rotation is normalised when set.
    o.transform().setRotation(eng::Quat{0, 0, 0, 2});
    // The quaternion set above has a squared length of 4; after normalising it must be 1.
    EXPECT_NEAR(eng::dot(o.transform().rotation(), o.transform().rotation()), 1.0f, 1e-6f);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto& o = world.createObject("O");
    o.transform().setPosition({1, 1, 1});
    // Target minus position is (0, 0, 10), so forward is +Z; the second target gives (-10, 0, 0),
    // so -X.
    o.transform().lookAt(eng::Vec3{1, 1, 11});
    expectNear(o.transform().forward(), {0, 0, 1});
    o.transform().lookAt(eng::Vec3{-9, 1, 1});
    expectNear(o.transform().forward(), {-1, 0, 0});
}

}  // namespace
