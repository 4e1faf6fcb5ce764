// Bodies: falling and resting, rotations in and out of the simulation, force modes, axis locks,
// teleports and kinematic following, and refusal of bad numbers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "physics_scene.h"
#include "temp_folder.h"

namespace {

using eng::Vec3;

// The suite name is part of a command line: TwoRunsOfTheSameSceneMatchExactly starts a child with
// a filter on "PhysicsBody.", so a rename here has to be made there too.
class PhysicsBody : public PhysicsScene {};

TEST_F(PhysicsBody, DroppedBoxComesToRestOnTheGround) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    eng::GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1}, true);
    // Four seconds at 60 frames a second: the 2.5 m drop takes about 0.7 s, and the rest is time
    // to settle and fall asleep.
    frames(240);
    auto* rb = crate.getComponent<eng::Rigidbody>();
    // The ground's top is at y = -0.5 + 0.5 = 0, so a unit crate rests with its centre at 0.5.
    expectNear(crate.transform().position(), {0, 0.5f, 0}, 0.02f);
    EXPECT_LT(eng::angle(crate.transform().rotation(), eng::Quat::identity()), 0.5f);
    EXPECT_LT(eng::length(rb->velocity()), 0.05f);
    EXPECT_TRUE(rb->isSleeping());
    rb->wakeUp();
    EXPECT_FALSE(rb->isSleeping());
    EXPECT_FLOAT_EQ(physics.gravity().y, -9.81f);
}

TEST_F(PhysicsBody, ASleepingBodyFallsWhenItsGroundGoes) {
    eng::GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    eng::GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    frames(240);
    // Without this the test could pass with a crate that was still awake, which would fall anyway.
    ASSERT_TRUE(crate.getComponent<eng::Rigidbody>()->isSleeping());
    world.destroy(ground);
    // Half a second of free fall is about 1.2 m, which takes the crate from 0.5 to roughly -0.7.
    frames(30);
    EXPECT_LT(crate.transform().position().y, -0.5f);
}

TEST_F(PhysicsBody, RotationsSurviveTheRoundTripThroughTheSimulation) {
    // Two pitches lie near 90 degrees, where Euler angles become ambiguous, so the results are
    // compared as the angle between quaternions.
    const Vec3 eulers[] = {{0, 0, 0}, {30, 45, 60}, {-80, 170, 5}, {89, -90, 179}, {0, 270, 0}};
    for (const Vec3& e : eulers) {
        const eng::Quat q = eng::euler(e);
        eng::GameObject& o = box("Rotated", {0, 10, 0}, {1, 2, 3}, true, q);
        o.getComponent<eng::Rigidbody>()->setUseGravity(false);
        frames(1);
        EXPECT_LT(eng::angle(o.transform().rotation(), q), 0.01f) << e.x << "," << e.y << "," << e.z;
        EXPECT_LT(eng::angle(o.getComponent<eng::Rigidbody>()->rotation(), q), 0.01f);
        // The next box starts in the same place; this one has to be gone by then, or the two would
        // collide and turn each other.
        world.destroy(o);
        frames(1);
    }
}

TEST_F(PhysicsBody, RotatedShapesAndSpinFollowOurAxes) {
    // A long bar turned 90 degrees about +Y lies along Z: a ray down Z meets its end.
    box("Bar", {0, 0, 0}, {4, 0.2f, 0.2f}, false, eng::euler(0, 90, 0));
    eng::RaycastHit hit;
    // Turned, the 4 m bar ends at z = 2, 3 m from the ray's start. Unturned, its side would be hit
    // at 4.9 m.
    ASSERT_TRUE(physics.raycast({0, 0, 5}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    EXPECT_FALSE(physics.raycast({3, 0, -5}, {0, 0, 1}, hit));

    // A positive spin about +Y turns forward toward +X.
    eng::GameObject& top = box("Top", {0, 10, 0}, {1, 1, 1}, true);
    auto* rb = top.getComponent<eng::Rigidbody>();
    rb->setUseGravity(false);
    // Any drag would slow the spin, and the quarter turn below counts on a constant rate: pi rad/s
    // for 30 frames (0.5 s) is 90 degrees.
    rb->setAngularDrag(0);
    rb->setAngularVelocity({0, 3.14159265f, 0});
    frames(30);
    expectNear(top.transform().forward(), {1, 0, 0}, 0.02f);
}

struct ForceCase {
    const char* label;
    eng::ForceMode mode;
    Vec3 amount;
    Vec3 expectedVelocity;  // after one step of 1/60 s, mass 2
};
// GoogleTest finds this by argument-dependent lookup and prints the label with a failing case,
// whose own name holds only its index.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.label; }

// PhysicsScene already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would add a second Test base.
class PhysicsForce : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForce, ModesScaleByMassAndStep) {
    const ForceCase& c = GetParam();
    eng::GameObject& o = box("Pushed", {0, 10, 0}, {1, 1, 1}, true);
    auto* rb = o.getComponent<eng::Rigidbody>();
    rb->setMass(2);
    rb->setUseGravity(false);
    frames(1);
    rb->addForce(c.amount, c.mode);
    // Exactly one step, since Force and Acceleration are scaled by the step's length.
    frames(1);
    expectNear(rb->velocity(), c.expectedVelocity, 1e-4f);
}

// With mass 2 and a 1/60 s step: force 120 / 2 / 60 = 1, acceleration 60 / 60 = 1, impulse 4 / 2 =
// 2, and a velocity change of 3 stays 3.
INSTANTIATE_TEST_SUITE_P(Modes, PhysicsForce,
                         ::testing::Values(ForceCase{"force", eng::ForceMode::Force, {120, 0, 0}, {1, 0, 0}},
                                           ForceCase{"acceleration", eng::ForceMode::Acceleration, {0, 60, 0}, {0, 1, 0}},
                                           ForceCase{"impulse", eng::ForceMode::Impulse, {0, 0, 4}, {0, 0, 2}},
                                           ForceCase{"velocity change", eng::ForceMode::VelocityChange, {3, 0, 0}, {3, 0, 0}}));

TEST_F(PhysicsBody, FrozenAxesStayPut) {
    eng::GameObject& o = box("Locked", {0, 5, 0}, {1, 1, 1}, true);
    auto* rb = o.getComponent<eng::Rigidbody>();
    // Gravity stays on, so the unchanged y shows that the lock holds against it. X is left free: 1
    // m/s for 30 frames gives the 0.5 m checked below.
    rb->setConstraints(eng::kFreezePositionY | eng::kFreezeRotation);
    rb->addForce({1, 0, 0}, eng::ForceMode::VelocityChange);
    rb->addTorque({0, 0, 5}, eng::ForceMode::VelocityChange);
    frames(30);
    EXPECT_FLOAT_EQ(o.transform().position().y, 5);
    EXPECT_NEAR(o.transform().position().x, 0.5f, 0.01f);
    EXPECT_LT(eng::angle(o.transform().rotation(), eng::Quat::identity()), 0.01f);
}

TEST_F(PhysicsBody, WrittenTransformsTeleportAndKinematicBodiesFollow) {
    eng::GameObject& falling = box("Falling", {0, 50, 0}, {1, 1, 1}, true);
    frames(10);
    falling.transform().setPosition({7, 20, 0});
    frames(1);
    // The body itself must have moved, not just the transform, and y below 20 shows that it goes
    // on falling from the new place.
    EXPECT_NEAR(falling.getComponent<eng::Rigidbody>()->position().x, 7, 1e-4f);
    EXPECT_LT(falling.transform().position().y, 20);

    // A kinematic body carried by its transform pushes a resting dynamic one out of the way.
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    eng::GameObject& pusher = box("Pusher", {-3, 0.5f, 0}, {1, 1, 1}, true);
    pusher.getComponent<eng::Rigidbody>()->setIsKinematic(true);
    eng::GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    frames(20);
    // Sixty moves of 0.1 m take the pusher from x = -3 to 3. Its front face ends at 3.5, so a
    // crate pushed ahead of it has its centre near 4 or beyond.
    for (int i = 0; i < 60; ++i) {
        pusher.transform().translate({0.1f, 0, 0}, eng::Space::World);
        frames(1);
    }
    EXPECT_NEAR(pusher.getComponent<eng::Rigidbody>()->position().x, 3, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 3.5f);
}

TEST_F(PhysicsBody, LayerMatrixLetsChosenLayersPassThrough) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20}).setLayer(8);
    eng::GameObject& ghost = box("Ghost", {0, 1, 0}, {1, 1, 1}, true);
    ghost.setLayer(9);
    physics.setLayerCollision(8, 9, false);
    // Asked with the layers swapped, as the setting has to hold in either order.
    EXPECT_FALSE(physics.layersCollide(9, 8));
    frames(60);
    // A crate that was stopped would rest at 0.5; below -1 it has passed the ground's underside.
    EXPECT_LT(ghost.transform().position().y, -1);
}

TEST_F(PhysicsBody, InterpolatedPoseBlendsBetweenSteps) {
    eng::Time::setFixedDeltaTime(0.05f);  // three frames per step
    eng::GameObject& o = box("Slider", {0, 10, 0}, {1, 1, 1}, true);
    auto* rb = o.getComponent<eng::Rigidbody>();
    rb->setUseGravity(false);
    rb->setInterpolation(eng::RigidbodyInterpolation::Interpolate);
    // At 6 m/s a step covers 0.3 m, so a blended pose advances about 0.1 m a frame.
    rb->setVelocity({6, 0, 0});
    frames(3);  // the first step
    float last = o.transform().position().x;
    for (int i = 0; i < 12; ++i) {
        frames(1);
        const float x = o.transform().position().x;
        EXPECT_GT(x, last) << "frame " << i;  // moves every frame, not only on steps
        EXPECT_LE(x, rb->position().x + 1e-5f);  // never ahead of the simulation
        last = x;
    }
}

// Twelve crates tumbling onto the ground; every pose after 200 steps as exact hex floats, then cleared away.
std::string stackPoses(PhysicsScene& scene, eng::World& world) {
    std::vector<eng::GameObject*> made;
    made.push_back(&scene.box("Ground", {0, -0.5f, 0}, {20, 1, 20}));
    // Crates start 1.1 m apart in height, leaving 0.1 m gaps, with x cycling through 0, 0.3 and
    // 0.6 and 17 more degrees of yaw each. Crate 4 starts at x = 0.3, y = 5, yaw 68.
    for (int i = 0; i < 12; ++i)
        made.push_back(&scene.box("Crate", {0.3f * static_cast<float>(i % 3), 0.6f + 1.1f * static_cast<float>(i), 0},
                                  {1, 1, 1}, true, eng::euler(0, 17.0f * static_cast<float>(i), 0)));
    scene.frames(200);
    std::string text;
    char number[32];
    for (eng::GameObject* o : made) {
        const Vec3 p = o->transform().position();
        const eng::Quat q = o->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
            // Hex floats are written without rounding, so equal text means equal bits.
            std::snprintf(number, sizeof number, "%a ", static_cast<double>(f));
            text += number;
        }
        world.destroy(*o);
    }
    // Lets the removal take effect, so that a second call in the same world doesn't start among
    // the old crates.
    scene.frames(1);
    return text;
}

TEST_F(PhysicsBody, TwoRunsOfTheSameSceneMatchExactly) {
    const std::string first = stackPoses(*this, world);
    EXPECT_EQ(stackPoses(*this, world), first);

    // Other processes (other addresses) give the same poses too.
    test::TempFolder folder;
    // The link is resolved here because within the command /proc/self would mean the shell's
    // process, not this test. It ties the test to Linux.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (int run = 0; run < 2; ++run) {
        const std::string out = folder.file("poses" + std::to_string(run));
        // The variable is set for the child alone, and the filter picks the one test that writes
        // poses, so the child starts no further children.
        const std::string command = "METRO_PHYSICS_POSES='" + out + "' '" + self +
                                    "' --gtest_filter=PhysicsBody.WritesStackPosesForAnotherProcess > /dev/null";
        // A skipped child also returns 0, but it writes no file, and the comparison below then
        // fails on empty text.
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(out);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string theirs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(theirs, first) << "run " << run;
    }
}

// The child run of the test above.
TEST_F(PhysicsBody, WritesStackPosesForAnotherProcess) {
    const char* out = std::getenv("METRO_PHYSICS_POSES");
    if (!out) GTEST_SKIP() << "runs only as a child of TwoRunsOfTheSameSceneMatchExactly";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the parent reads it.
    std::ofstream(out) << stackPoses(*this, world);
}

TEST_F(PhysicsBody, BadNumbersAreRefusedWithOneWarningEach) {
    eng::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    eng::GameObject& o = box("Target", {0, 5, 0}, {1, 1, 1}, true);
    auto* rb = o.getComponent<eng::Rigidbody>();
    rb->addForce({nan, 0, 0});
    rb->addTorque({0, inf, 0}, eng::ForceMode::Impulse);
    rb->setVelocity({0, 0, -inf});
    rb->addForceAtPosition({1, 0, 0}, {nan, 0, 0});
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 4);
    // Unlike the calls above, these two are not dropped: the value is raised to 1e-3, with one
    // warning each, making six in all.
    rb->setMass(-1);
    o.getComponent<eng::BoxCollider>()->setSize({0, 1, 1});
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 6);
    EXPECT_FLOAT_EQ(rb->mass(), 1e-3f);
    EXPECT_FLOAT_EQ(o.getComponent<eng::BoxCollider>()->size().x, 1e-3f);

    eng::GameObject& empty = world.createObject("EmptyMesh");
    empty.addComponent<eng::MeshCollider>();
    // Ten frames show that the empty mesh is reported once rather than on every step, and give any
    // bad number that got through time to spread into the pose and velocities.
    frames(10);
    EXPECT_EQ(log.countContaining("\"EmptyMesh\" has no valid triangles"), 1);
    EXPECT_TRUE(eng::isFinite(o.transform().position()));
    EXPECT_TRUE(eng::isFinite(rb->velocity()));
    EXPECT_TRUE(eng::isFinite(rb->angularVelocity()));
}

}  // namespace
