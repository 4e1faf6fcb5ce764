// Physics settings read from a scene file: every registered field lands, bad sizes are clamped with a
// warning after loading, and the loaded objects simulate.
#include "platform/core/log.h"
#include "platform/physics/character_controller.h"
#include "platform/scene/scene_loader.h"
#include "physics_scene.h"

namespace {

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
  {"name": "Walker", "components": [
    {"type": "CharacterController", "slopeLimit": 30, "stepOffset": 0.2, "skinWidth": 0.05, "radius": 0.4, "height": 1.8}]}
]})";

TEST_F(PhysicsScene, SettingsLoadFromSceneFiles) {
    eng::LogCapture log;
    auto doc = eng::SceneLoader::parse(kScene, "scenes/physics.json");
    ASSERT_TRUE(doc);
    eng::SceneLoader loader(world);
    loader.instantiate(*doc);

    const auto* ground = world.find("Ground")->getComponent<eng::BoxCollider>();
    EXPECT_FLOAT_EQ(ground->size().x, 1e-3f);  // clamped on load
    EXPECT_EQ(log.countContaining("size.x"), 1);
    EXPECT_FLOAT_EQ(ground->material().bounciness, 0.25f);
    EXPECT_EQ(ground->material().bounceCombine, eng::CombineMode::Maximum);
    EXPECT_FLOAT_EQ(ground->material().dynamicFriction, 0.4f);

    eng::GameObject& crate = *world.find("Crate");
    const auto* rb = crate.getComponent<eng::Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    EXPECT_EQ(rb->constraints(), eng::kFreezeRotation);
    EXPECT_EQ(rb->interpolation(), eng::RigidbodyInterpolation::Interpolate);
    EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 20);
    expectNear(crate.getComponent<eng::SphereCollider>()->center(), {0, 0.5f, 0}, 0);
    EXPECT_EQ(crate.getComponent<eng::CapsuleCollider>()->direction(), 2);
    EXPECT_FLOAT_EQ(crate.getComponent<eng::CapsuleCollider>()->height(), 1.5f);
    EXPECT_TRUE(crate.getComponent<eng::MeshCollider>()->convex());

    const auto* cc = world.find("Walker")->getComponent<eng::CharacterController>();
    EXPECT_FLOAT_EQ(cc->slopeLimit(), 30);
    EXPECT_FLOAT_EQ(cc->stepOffset(), 0.2f);
    EXPECT_FLOAT_EQ(cc->skinWidth(), 0.05f);
    EXPECT_FLOAT_EQ(cc->radius(), 0.4f);

    frames(30);
    EXPECT_LT(crate.transform().position().y, 2);  // the loaded body falls
    EXPECT_EQ(log.countContaining("MeshCollider on \"Crate\" has no valid triangles"), 1);
}

}  // namespace
