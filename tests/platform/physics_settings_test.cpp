// Physics settings read from a scene file: every registered field lands, bad sizes are clamped with a
// warning after loading, and the loaded objects simulate.
#include "platform/core/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/joint.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/scene_loader.h"
#include "physics_scene.h"

namespace {

// Several entries are there to provoke a result: Ground has a zero x size to be clamped, Crate's
// MeshCollider names no mesh, and the wheel's friction blocks give only some of their members so
// that defaults show through. The object names are the keys the test looks up, so renaming one
// here means renaming it there.
constexpr const char* kScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "size": [0, 1, 20],
     "material": {"bounciness": 0.25, "bounceCombine": "Maximum", "dynamicFriction": 0.4}}]},
  {"name": "Crate", "position": [0, 2, 0], "components": [
    {"type": "Rigidbody", "mass": 3, "drag": 0.5, "isKinematic": false, "constraints": 112,
     "interpolation": "Interpolate", "maxAngularVelocity": 20},
    {"type": "SphereCollider", "radius": 0.5, "center": [0, 0.5, 0], "isTrigger": false},
    {"type": "CapsuleCollider", "radius": 0.25, "height": 1.5, "direction": 2},
    {"type": "MeshCollider", "convex": true}]},
  {"name": "Cart", "position": [10, 3, 0], "components": [
    {"type": "Rigidbody", "collisionDetectionMode": "ContinuousSpeculative"},
    {"type": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.25, "spring": 20000, "damper": 900,
     "targetPosition": 0.3, "mass": 15, "forwardFriction": {"extremumSlip": 2, "asymptoteValue": 5000},
     "sidewaysFriction": {"stiffness": 2}},
    {"type": "HingeJoint", "axis": [0, 1, 0], "anchor": [0, 1, 0], "useLimits": true, "limits": {"min": -10, "max": 80},
     "useMotor": true, "motor": {"targetVelocity": 30, "force": 5}, "breakForce": 1000},
    {"type": "CharacterJoint", "swingAxis": [0, 0, 1], "swing1Limit": 30, "twistLimits": {"min": -5, "max": 5},
     "enableCollision": true}]},
  {"name": "Walker", "components": [
    {"type": "CharacterController", "slopeLimit": 30, "stepOffset": 0.2, "skinWidth": 0.05, "radius": 0.4, "height": 1.8}]}
]})";

// Runs on the shared fixture directly: its SetUp registers the physics types that the scene names
// in its "type" strings.
TEST_F(PhysicsScene, SettingsLoadFromSceneFiles) {
    // Opened before parsing so that it is already listening when loading warns about the clamped
    // size, and kept to the end for the mesh warning.
    eng::LogCapture log;
    auto doc = eng::SceneLoader::parse(kScene, "scenes/physics.json");
    // A fatal check, because doc is dereferenced just below and nothing after it makes sense
    // without a parsed scene.
    ASSERT_TRUE(doc);
    eng::SceneLoader loader(world);
    loader.instantiate(*doc);

    const auto* ground = world.find("Ground")->getComponent<eng::BoxCollider>();
    // The file says 0 for x, and 1e-3 is the smallest size left after clamping; the single
    // "size.x" warning shows it was not done silently or reported twice.
    EXPECT_FLOAT_EQ(ground->size().x, 1e-3f);  // clamped on load
    EXPECT_EQ(log.countContaining("size.x"), 1);
    EXPECT_FLOAT_EQ(ground->material().bounciness, 0.25f);
    EXPECT_EQ(ground->material().bounceCombine, eng::CombineMode::Maximum);
    EXPECT_FLOAT_EQ(ground->material().dynamicFriction, 0.4f);

    eng::GameObject& crate = *world.find("Crate");
    const auto* rb = crate.getComponent<eng::Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    // The file gives the constraints as the plain number 112, which has to equal the combined
    // rotation flags.
    EXPECT_EQ(rb->constraints(), eng::kFreezeRotation);
    EXPECT_EQ(rb->interpolation(), eng::RigidbodyInterpolation::Interpolate);
    EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 20);
    // Zero tolerance works here because 0 and 0.5 are exact in binary, so nothing is lost between
    // text and float.
    expectNear(crate.getComponent<eng::SphereCollider>()->center(), {0, 0.5f, 0}, 0);
    EXPECT_EQ(crate.getComponent<eng::CapsuleCollider>()->direction(), 2);
    EXPECT_FLOAT_EQ(crate.getComponent<eng::CapsuleCollider>()->height(), 1.5f);
    EXPECT_TRUE(crate.getComponent<eng::MeshCollider>()->convex());

    const auto* cc = world.find("Walker")->getComponent<eng::CharacterController>();
    EXPECT_FLOAT_EQ(cc->slopeLimit(), 30);
    EXPECT_FLOAT_EQ(cc->stepOffset(), 0.2f);
    EXPECT_FLOAT_EQ(cc->skinWidth(), 0.05f);
    EXPECT_FLOAT_EQ(cc->radius(), 0.4f);

    eng::GameObject& cart = *world.find("Cart");
    // Modes such as this one are written in the file by enumerator name, while the capsule's
    // direction is a plain number.
    EXPECT_EQ(cart.getComponent<eng::Rigidbody>()->collisionDetectionMode(),
              eng::CollisionDetectionMode::ContinuousSpeculative);
    const auto* wheel = cart.getComponent<eng::WheelCollider>();
    EXPECT_FLOAT_EQ(wheel->radius(), 0.3f);
    EXPECT_FLOAT_EQ(wheel->suspensionDistance(), 0.25f);
    EXPECT_FLOAT_EQ(wheel->spring(), 20000);
    EXPECT_FLOAT_EQ(wheel->damper(), 900);
    EXPECT_FLOAT_EQ(wheel->targetPosition(), 0.3f);
    EXPECT_FLOAT_EQ(wheel->mass(), 15);
    EXPECT_FLOAT_EQ(wheel->forwardFriction().extremumSlip, 2);
    EXPECT_FLOAT_EQ(wheel->forwardFriction().asymptoteValue, 5000);
    EXPECT_FLOAT_EQ(wheel->forwardFriction().asymptoteSlip, 0.8f);  // unnamed members keep their defaults
    EXPECT_FLOAT_EQ(wheel->sidewaysFriction().stiffness, 2);
    // Only stiffness is given for the sideways curve. Seeing 0.2 here, not the 2 set for the
    // forward curve, also shows that the two curves do not share values.
    EXPECT_FLOAT_EQ(wheel->sidewaysFriction().extremumSlip, 0.2f);
    const auto* hinge = cart.getComponent<eng::HingeJoint>();
    expectNear(hinge->axis(), {0, 1, 0}, 0);
    expectNear(hinge->anchor(), {0, 1, 0}, 0);
    EXPECT_TRUE(hinge->useLimits());
    EXPECT_FLOAT_EQ(hinge->limits().max, 80);
    EXPECT_TRUE(hinge->useMotor());
    EXPECT_FLOAT_EQ(hinge->motor().force, 5);
    EXPECT_FLOAT_EQ(hinge->breakForce(), 1000);
    const auto* character = cart.getComponent<eng::CharacterJoint>();
    expectNear(character->swingAxis(), {0, 0, 1}, 0);
    EXPECT_FLOAT_EQ(character->swing1Limit(), 30);
    EXPECT_FLOAT_EQ(character->twistLimits().min, -5);
    EXPECT_TRUE(character->enableCollision());
    // The file gives this joint no breakTorque, so the default must survive, even though the hinge
    // on the same object sets a breakForce of its own.
    EXPECT_FLOAT_EQ(character->breakTorque(), eng::kUnbreakable);

    // Half a second drops the crate by roughly 1.1 m with its drag of 0.5, from y = 2 to about
    // 0.9, so it is still above the ground's top at y = 0.
    frames(30);
    EXPECT_LT(crate.transform().position().y, 2);  // the loaded body falls
    // Counted after the 30 steps, so a warning repeated on every step would fail here as well as a
    // missing one.
    EXPECT_EQ(log.countContaining("MeshCollider on \"Crate\" has no valid triangles"), 1);
}

}  // namespace
