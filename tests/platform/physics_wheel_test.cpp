// Raycast wheels: the friction curve, a four-wheel car with the traffic car's tyre values (accelerates,
// steers, brakes to a stop, holds on a slope with brakes), a two-wheel machine with the motorcycle's values
// held upright by a controller that cancels its roll each step, and wheels added to a body that already runs.
#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/type_info.h"

#include "platform/physics/wheel_collider.h"
#include "physics_scene.h"

namespace {

using eng::Vec3;

struct CurveCase {
    const char* label;
    float slip;
    float expected;
};
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.label; }

class WheelCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(WheelCurve, HoldsThenBlendsToTheAsymptote) {
    const eng::WheelFrictionCurve curve{2, 1, 20, 5000, 2};  // the traffic car's forward curve
    EXPECT_NEAR(eng::evaluate(curve, GetParam().slip), GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, WheelCurve,
                         ::testing::Values(CurveCase{"no slip holds at the extremum", 0, 1},
                                           CurveCase{"at the extremum", 2, 1}, CurveCase{"braking slip counts by size", -2, 1},
                                           CurveCase{"halfway blends smoothly", 11, 2500.5f},
                                           CurveCase{"beyond the asymptote", 50, 5000}));

TEST(WheelDefaults, FollowTheDocumentedCurves) {
    const eng::WheelCollider wheel;
    EXPECT_FLOAT_EQ(wheel.forwardFriction().extremumSlip, 0.4f);
    EXPECT_FLOAT_EQ(wheel.forwardFriction().asymptoteValue, 0.5f);
    EXPECT_FLOAT_EQ(wheel.sidewaysFriction().extremumSlip, 0.2f);
    EXPECT_FLOAT_EQ(wheel.sidewaysFriction().asymptoteValue, 0.75f);
}

class PhysicsWheel : public PhysicsScene {
protected:
    // A 1500 kg car, wheels front-right, front-left, back-right, back-left with the traffic car's values.
    eng::GameObject& car(Vec3 position, eng::Quat rotation = {}) {
        eng::GameObject& body = box("Car", position, {1.8f, 0.6f, 4}, true, rotation);
        auto* rb = body.getComponent<eng::Rigidbody>();
        rb->setMass(1500);
        rb->setCenterOfMass({0, -0.4f, 0});
        wheels.clear();
        for (Vec3 at : {Vec3{0.8f, -0.3f, 1.4f}, Vec3{-0.8f, -0.3f, 1.4f}, Vec3{0.8f, -0.3f, -1.4f}, Vec3{-0.8f, -0.3f, -1.4f}}) {
            eng::GameObject& w = world.createObject("Wheel");
            w.transform().setParent(&body.transform(), false);
            w.transform().setLocalPosition(at);
            auto* wheel = w.addComponent<eng::WheelCollider>();
            wheel->setRadius(0.4f);
            wheel->setMass(1000);
            wheel->setSuspensionDistance(0.2f);
            wheel->setSpring(25000);
            wheel->setDamper(1500);
            eng::WheelFrictionCurve forward = wheel->forwardFriction();
            forward.asymptoteValue = 5000;
            forward.extremumSlip = 2;
            forward.asymptoteSlip = 20;
            forward.stiffness = 2;
            wheel->setForwardFriction(forward);
            eng::WheelFrictionCurve sideways = wheel->sidewaysFriction();
            sideways.asymptoteValue = 7500;
            sideways.asymptoteSlip = 2;
            sideways.stiffness = 2;
            wheel->setSidewaysFriction(sideways);
            wheels.push_back(wheel);
        }
        return body;
    }
    void drive(float motor, float brake, float steer = 0) {
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            wheels[i]->setMotorTorque(motor);
            wheels[i]->setBrakeTorque(brake);
            if (i < 2) wheels[i]->setSteerAngle(steer);
        }
    }
    float forwardSpeed(const eng::GameObject& o) {
        return eng::dot(o.getComponent<eng::Rigidbody>()->velocity(), o.transform().forward());
    }
    std::vector<eng::WheelCollider*> wheels;
};

TEST_F(PhysicsWheel, CarRestsOnItsSuspensionAtTheTargetPosition) {
    box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    eng::GameObject& c = car({0, 1, 0});
    frames(180);
    for (eng::WheelCollider* w : wheels) {
        eng::WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
        EXPECT_NEAR(hit.force, 1500 * 9.81f / 4, 150);
        Vec3 hub;
        eng::Quat spin;
        w->getWorldPose(hub, spin);
        EXPECT_NEAR(hub.y, 0.4f, 0.01f);  // the tyre touches the ground
    }
    // Resting at half travel: attach points 0.1 m + radius above the hub line.
    EXPECT_NEAR(c.transform().position().y, 0.4f + 0.1f + 0.3f, 0.02f);
}

TEST_F(PhysicsWheel, CarAcceleratesSteersAndBrakesToAStop) {
    box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    eng::GameObject& c = car({0, 0.9f, 0});
    frames(60);
    drive(2000, 0);
    frames(180);
    const float speed = forwardSpeed(c);
    EXPECT_GT(speed, 8);
    EXPECT_NEAR(c.transform().position().x, 0, 0.1f);  // straight on
    EXPECT_NEAR(wheels[2]->rpm() * 2 * eng::mathf::kPi / 60 * 0.4f, speed, 1.0f);  // rolling, not spinning

    drive(0, 8000);
    frames(240);
    EXPECT_LT(std::fabs(forwardSpeed(c)), 0.05f);
    EXPECT_NEAR(wheels[0]->rpm(), 0, 0.5f);
    EXPECT_LT(eng::angle(c.transform().rotation(), eng::Quat::identity()), 2.0f);

    drive(1500, 0, 20);
    frames(120);
    EXPECT_GT(c.transform().forward().x, 0.2f);  // turning toward +X
}

TEST_F(PhysicsWheel, BrakesHoldACarOnASlopeAndReleasedItRolls) {
    const eng::Quat slope = eng::euler(-10, 0, 0);  // rising toward +Z
    eng::GameObject& ground = box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    ground.transform().setRotation(slope);
    eng::GameObject& c = car(slope * Vec3{0, 0.85f, 0}, slope);
    drive(0, 8000);
    frames(120);
    const Vec3 held = c.transform().position();
    frames(180);
    EXPECT_LT(eng::distance(c.transform().position(), held), 0.01f);

    drive(0, 0);
    frames(120);
    EXPECT_LT(c.transform().position().z, held.z - 1);  // rolls back down
}

// The motorcycle's balance: every physics step it turns its body about its own forward axis back to no roll
// (a rotation of the body, not a force), as the bike controller does.
struct RollCanceller : eng::Component {
    void fixedUpdate() override {
        auto* body = gameObject().getComponent<eng::Rigidbody>();
        const eng::Quat rotation = body->rotation();
        body->moveRotation(rotation * eng::euler(0, 0, -eng::eulerAngles(rotation).z));
    }
};

// A motorcycle with its own wheel settings and tyre curves, on the centre line, leaning 15 degrees.
eng::GameObject& motorcycle(PhysicsScene& scene, eng::World& world, const std::string& name, Vec3 position,
                            std::vector<eng::WheelCollider*>& wheels) {
    eng::GameObject& bike = scene.box(name, position, {0.3f, 0.5f, 1.8f}, true, eng::euler(0, 0, 15));
    auto* rb = bike.getComponent<eng::Rigidbody>();
    rb->setMass(250);
    rb->setCenterOfMass({0, -0.6f, 0});
    for (float z : {0.7f, -0.7f}) {  // front, then rear
        eng::GameObject& w = world.createObject(name + " wheel");
        w.transform().setParent(&bike.transform(), false);
        w.transform().setLocalPosition({0, -0.3f, z});
        auto* wheel = w.addComponent<eng::WheelCollider>();
        wheel->setRadius(0.3f);
        wheel->setMass(1000);
        wheel->setSuspensionDistance(0.2f);
        wheel->setSpring(35000);
        wheel->setDamper(4000);
        wheel->setForwardFriction({0.4f, 1, 0.8f, 0.5f, 1});
        wheel->setSidewaysFriction({0.2f, 1, 0.5f, 0.75f, 1});
        wheels.push_back(wheel);
    }
    return bike;
}

TEST_F(PhysicsWheel, MotorcycleHeldUprightByItsControllerDrivesAndTurns) {
    eng::registerType<RollCanceller>("RollCanceller");
    box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    std::vector<eng::WheelCollider*> held, loose;
    eng::GameObject& bike = motorcycle(*this, world, "Held", {0, 0.8f, 0}, held);
    bike.addComponent<RollCanceller>();
    eng::GameObject& fallen = motorcycle(*this, world, "Loose", {20, 0.8f, 0}, loose);
    frames(60);
    EXPECT_GT(bike.transform().up().y, 0.999f);  // stood up from its lean
    EXPECT_LT(fallen.transform().up().y, 0.9f);  // the same machine without its controller leans further

    held[1]->setMotorTorque(600);  // rear wheel drives
    frames(180);
    EXPECT_GT(eng::dot(bike.getComponent<eng::Rigidbody>()->velocity(), bike.transform().forward()), 3);
    EXPECT_TRUE(held[0]->isGrounded());
    EXPECT_TRUE(held[1]->isGrounded());

    held[0]->setSteerAngle(15);
    frames(120);
    EXPECT_GT(bike.transform().forward().x, 0.2f);  // turned toward +X
    EXPECT_GT(bike.transform().up().y, 0.999f);
    EXPECT_LT(fallen.transform().up().y, 0.5f);  // and falls over
}

TEST_F(PhysicsWheel, WheelsAddedAtRunTimeJoinTheirBody) {
    box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    eng::GameObject& c = box("Car", {0, 2, 0}, {1.8f, 0.6f, 4}, true);
    c.getComponent<eng::Rigidbody>()->setMass(1500);
    frames(5);
    for (Vec3 at : {Vec3{0.8f, 0, 1.4f}, Vec3{-0.8f, 0, 1.4f}, Vec3{0.8f, 0, -1.4f}, Vec3{-0.8f, 0, -1.4f}}) {
        eng::GameObject& w = world.createObject("Wheel");
        w.transform().setParent(&c.transform(), false);
        w.transform().setLocalPosition(at);
        wheels.push_back(w.addComponent<eng::WheelCollider>());
    }
    frames(180);
    for (eng::WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(c.transform().position().y, 0.5f + 0.15f, 0.02f);  // on its wheels at half travel, not on its box
}

}  // namespace
