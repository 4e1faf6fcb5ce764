// Interpolated bodies: game code that turns a body's transform every frame, or moves it in the physics
// step, works on the simulated pose; the drawn pose only ever blends between steps.
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/math/quat.h"
#include "platform/scene/component.h"
#include "platform/time/time.h"

namespace {

// Walks its body forward at a set speed by velocity each physics step and turns it a little each frame,
// as a character controller does.
class TurningWalker : public eng::Component {
public:
    float speed = 3;
    float yaw = 0;
    void update() override {
        yaw += 0.001f;  // a small turn each frame: the transform write must not teleport the body
        transform().setRotation(eng::euler(0, yaw, 0));
    }
    void fixedUpdate() override {
        auto* rb = gameObject().getComponent<eng::Rigidbody>();
        rb->setVelocity(transform().forward() * speed);
    }
};

struct FrameRateCase {
    const char* name;
    float frameSeconds;
};
void PrintTo(const FrameRateCase& c, std::ostream* os) { *os << c.name; }

class PhysicsInterpolation : public PhysicsScene, public testing::WithParamInterface<FrameRateCase> {};

TEST_P(PhysicsInterpolation, TurningEveryFrameKeepsTheWalkedDistance) {
    eng::Time::setFixedDeltaTime(0.02f);
    eng::GameObject& o = box("Walker", {0, 10, 0}, {1, 1, 1}, true);
    auto* rb = o.getComponent<eng::Rigidbody>();
    rb->setUseGravity(false);
    rb->setInterpolation(eng::RigidbodyInterpolation::Interpolate);
    o.addComponent<TurningWalker>();
    const float seconds = 3;
    const int count = static_cast<int>(seconds / GetParam().frameSeconds + 0.5f);
    for (int i = 0; i < count; ++i) world.tick(GetParam().frameSeconds);
    // 3 m/s for 3 s, less at most one step of interpolation lag and the first step's start.
    EXPECT_NEAR(rb->position().z, 9.0f, 0.15f);
    EXPECT_NEAR(o.transform().position().z, rb->position().z, 3 * 0.02f + 1e-3f);
}

TEST_P(PhysicsInterpolation, PhysicsStepCodeSeesTheSimulatedPose) {
    eng::Time::setFixedDeltaTime(0.02f);
    eng::GameObject& o = box("Mover", {0, 10, 0}, {1, 1, 1}, true);
    auto* rb = o.getComponent<eng::Rigidbody>();
    rb->setUseGravity(false);
    rb->setInterpolation(eng::RigidbodyInterpolation::Interpolate);
    // Pushed forward 4 m/s by direct displacement in the physics step, as the roll push does.
    struct Pusher : eng::Component {
        void fixedUpdate() override {
            transform().setPosition(transform().position() + eng::Vec3{0, 0, 4 * eng::Time::fixedDeltaTime()});
        }
    };
    o.addComponent<Pusher>();
    const int count = static_cast<int>(2 / GetParam().frameSeconds + 0.5f);
    for (int i = 0; i < count; ++i) world.tick(GetParam().frameSeconds);
    EXPECT_NEAR(rb->position().z, 8.0f, 4 * 0.02f + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, PhysicsInterpolation,
                         testing::Values(FrameRateCase{"60fps", 1.0f / 60}, FrameRateCase{"30fps", 1.0f / 30},
                                         FrameRateCase{"144fps", 1.0f / 144}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
