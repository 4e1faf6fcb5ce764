// Fast bodies: a continuous body is swept along its move, by velocity or by a written pose, so it stops at
// thin walls and reports the triggers it passes; discrete bodies and explicit teleports are not swept.
#include <string>
#include <vector>

#include "platform/scene/type_info.h"
#include "physics_scene.h"

namespace {

using eng::Vec3;

// Shared by all listeners and outliving each test, so SetUp has to empty them. Lines are kept in
// the order the callbacks arrive.
std::vector<std::string> heard;
float impactSpeed = 0;

// Sits on the wall or zone, not on the moving body, so the names it records are those of the
// visitor. impactSpeed keeps only the latest hit, as a length without direction.
struct SweepListener : eng::Component {
    void onCollisionEnter(const eng::Collision& c) override { impactSpeed = eng::length(c.relativeVelocity); }
    void onTriggerEnter(eng::Collider& other) override { heard.push_back("Enter(" + other.gameObject().name() + ")"); }
    void onTriggerExit(eng::Collider& other) override { heard.push_back("Exit(" + other.gameObject().name() + ")"); }
};

class PhysicsSweep : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        // Done before any test body runs, so the type is known by the time a listener is added.
        eng::registerType<SweepListener>("SweepListener");
        heard.clear();
        impactSpeed = 0;
    }
    // A 5 cm ball without gravity.
    eng::Rigidbody& bullet(Vec3 at, eng::CollisionDetectionMode mode, bool kinematicTrigger = false) {
        eng::GameObject& o = sphere("Bullet", at, 0.05f, true);
        auto* rb = o.getComponent<eng::Rigidbody>();
        rb->setUseGravity(false);
        rb->setCollisionDetectionMode(mode);
        // A kinematic body ignores velocity and forces, so tests using this variant move it by
        // writing its pose.
        if (kinematicTrigger) {
            rb->setIsKinematic(true);
            o.getComponent<eng::SphereCollider>()->setIsTrigger(true);
        }
        return *rb;
    }
    // Only 0.1 m thick along x, far less than the moves below, so a body can start and end a step
    // outside it.
    eng::GameObject& zone(float x) {
        eng::GameObject& z = box("Zone", {x, 0, 0}, {0.1f, 2, 2});
        z.getComponent<eng::BoxCollider>()->setIsTrigger(true);
        z.addComponent<SweepListener>();
        return z;
    }
};

struct WallCase {
    const char* label;
    eng::CollisionDetectionMode mode;
    bool stopsAtWall;
};
// GoogleTest finds this by argument lookup and shows the label instead of raw bytes.
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.label; }

// A separate class for the parameter, so the plain tests below can keep using PhysicsSweep with
// TEST_F.
class PhysicsSweepWall : public PhysicsSweep, public ::testing::WithParamInterface<WallCase> {};

TEST_P(PhysicsSweepWall, ShotAtAThinWall) {
    box("Wall", {0, 0, 0}, {0.05f, 4, 4}).addComponent<SweepListener>();
    eng::Rigidbody& rb = bullet({-2, 0, 0}, GetParam().mode);
    // 300 m/s is 5 m per step: the first step alone would carry the ball from -2 to 3, past a wall
    // only 0.05 m thick.
    rb.setVelocity({300, 0, 0});
    frames(3);
    const float x = rb.position().x;
    if (GetParam().stopsAtWall) {
        // The near face is at -0.025 and the radius is 0.05, so a ball touching it has its centre
        // near -0.075. The bounds leave room for slight overlap or a small gap.
        EXPECT_LT(x, -0.02f);
        EXPECT_GT(x, -0.2f);
        // One-sided on purpose: a ball that bounces back has a negative x velocity and passes too.
        EXPECT_LT(rb.velocity().x, 1);
        EXPECT_NEAR(impactSpeed, 300, 1);  // the wall hears how hard it was hit
    } else {
        EXPECT_GT(x, 1);  // passed straight through
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PhysicsSweepWall,
                         ::testing::Values(WallCase{"discrete tunnels", eng::CollisionDetectionMode::Discrete, false},
                                           WallCase{"continuous stops", eng::CollisionDetectionMode::Continuous, true},
                                           WallCase{"speculative stops", eng::CollisionDetectionMode::ContinuousSpeculative, true}));

TEST_F(PhysicsSweep, WrittenPoseOfAFastBodyIsSweptToTheWall) {
    box("Wall", {0, 0, 0}, {0.05f, 4, 4});
    eng::Rigidbody& rb = bullet({-2, 0, 0}, eng::CollisionDetectionMode::Continuous);
    // Lets the body take part in a step at -2 first, so the pose written next is a move across the
    // wall.
    frames(1);
    rb.transform().setPosition({3, 0, 0});
    frames(1);
    EXPECT_LT(rb.position().x, -0.02f);
    EXPECT_GT(rb.position().x, -0.2f);

    rb.teleport({3, 0, 0});  // explicitly placed beyond: not swept
    frames(1);
    EXPECT_NEAR(rb.position().x, 3, 1e-4f);
}

TEST_F(PhysicsSweep, FastTriggerReportsTheZonesItPassed) {
    zone(0);
    // Both zones log only the visitor's name, so a touch of either one would show up in heard.
    zone(4).setName("Zone2");
    eng::Rigidbody& rb = bullet({-5, 0, 0}, eng::CollisionDetectionMode::Continuous, true);
    frames(1);
    // Moves from -5 to 2, through the zone at 0 but short of the second, which begins at 3.95. The
    // enter comes in that step and the exit in the next, although the body never rests inside.
    rb.transform().setPosition({2, 0, 0});
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Enter(Bullet)"}));
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Enter(Bullet)", "Exit(Bullet)"}));

    heard.clear();
    rb.teleport({6, 0, 0});  // jumps over the second zone unseen
    // Two steps, so that an exit following a wrongly reported enter would be caught as well.
    frames(2);
    EXPECT_TRUE(heard.empty());

    // A discrete one moved the same way skips the zone.
    rb.setCollisionDetectionMode(eng::CollisionDetectionMode::Discrete);
    // From 6 back to 2 crosses the second zone at 4 again, this time by a written pose.
    rb.transform().setPosition({2, 0, 0});
    frames(2);
    EXPECT_TRUE(heard.empty());
}

TEST_F(PhysicsSweep, FastBodyByVelocityReportsTheZoneItCrossed) {
    zone(0);
    eng::GameObject& ball = sphere("Ball", {-3, 0, 0}, 0.05f, true);
    auto* rb = ball.getComponent<eng::Rigidbody>();
    rb->setUseGravity(false);
    rb->setCollisionDetectionMode(eng::CollisionDetectionMode::ContinuousDynamic);
    rb->setVelocity({240, 0, 0});  // 4 m per step
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Enter(Ball)"}));
    // One step takes the ball from -3 to about 1; had the zone blocked it, it would have stopped
    // near -0.1.
    EXPECT_GT(rb->position().x, 0.5f);  // triggers do not stop it
}

}  // namespace
