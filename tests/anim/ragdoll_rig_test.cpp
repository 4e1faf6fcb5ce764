// The ragdoll rig of our humanoid templates: eleven kinematic bodies joined to the right parents that
// follow the animated bones without touching the character's own capsule, and that, made dynamic on a
// floor, fall as one jointed figure, come to rest with every joint whole, and follow the animation again
// once they are kinematic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace {

using eng::HumanBone;
using eng::Vec3;

constexpr double kFrame = 1.0 / 60;

// Each body's bone and the bone whose body its joint holds on to (itself for the hips).
const std::map<HumanBone, HumanBone> kBodyParents = {
    {HumanBone::Hips, HumanBone::Hips},
    {HumanBone::Chest, HumanBone::Hips},
    {HumanBone::Head, HumanBone::Chest},
    {HumanBone::LeftUpperArm, HumanBone::Chest},
    {HumanBone::RightUpperArm, HumanBone::Chest},
    {HumanBone::LeftLowerArm, HumanBone::LeftUpperArm},
    {HumanBone::RightLowerArm, HumanBone::RightUpperArm},
    {HumanBone::LeftUpperLeg, HumanBone::Hips},
    {HumanBone::RightUpperLeg, HumanBone::Hips},
    {HumanBone::LeftLowerLeg, HumanBone::LeftUpperLeg},
    {HumanBone::RightLowerLeg, HumanBone::RightUpperLeg},
};

// A world with physics, animation and a floor, under the project's layers and collision matrix.
struct RagdollScene {
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::AnimationSystem animation{world};
    eng::SceneLoader loader{world};

    RagdollScene() {
        physics.setCollisionMatrix(eng::projectSettings().physics.layerCollisions);
        eng::GameObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<eng::BoxCollider>()->setSize({40, 1, 40});
    }
    ~RagdollScene() { world.clear(); }

    // A humanoid from the committed templates, standing at the origin.
    eng::Animator& spawn(const std::string& file) {
        eng::GameObject* prototype = loader.loadTemplate("templates/" + file);
        EXPECT_NE(prototype, nullptr) << file;
        if (!prototype) std::abort();
        eng::Animator* animator = world.instantiate(*prototype).getComponent<eng::Animator>();
        if (!animator) std::abort();
        return *animator;
    }

    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.tick(kFrame);
    }
};

std::vector<eng::Rigidbody*> bodies(const eng::Animator& animator) {
    std::vector<eng::Rigidbody*> out;
    animator.boneTransform(HumanBone::Hips)->gameObject().getComponentsInChildren(out);
    return out;
}

// The character's own capsule on its root, as the player template gives it.
eng::Rigidbody& addCapsule(eng::Animator& animator) {
    eng::GameObject& root = animator.gameObject();
    root.setLayer(eng::layerFromName("Player"));
    auto* capsule = root.addComponent<eng::CapsuleCollider>();
    capsule->setRadius(0.25f);
    capsule->setHeight(1.8f);
    capsule->setCenter({0, 0.9f, 0});
    auto* body = root.addComponent<eng::Rigidbody>();
    body->setMass(120);
    body->setConstraints(eng::kFreezeRotation);
    return *body;
}

// Lets the figure go limp the way the ragdoll controller does: animator off, bodies dynamic with the
// controller's angular drag, the hips cut loose from the root.
void goLimp(eng::Animator& animator) {
    animator.setEnabled(false);
    for (eng::Rigidbody* body : bodies(animator)) {
        body->setIsKinematic(false);
        body->setAngularDrag(0.5f);
    }
    animator.boneTransform(HumanBone::Hips)->setParent(nullptr);
}

void followAgain(eng::Animator& animator) {
    animator.boneTransform(HumanBone::Hips)->setParent(&animator.transform());
    for (eng::Rigidbody* body : bodies(animator)) body->setIsKinematic(true);
    animator.setEnabled(true);
}

// A character with its capsule idles for a second, then goes limp with a push on the chest and lies for
// six seconds (limbs creep to a stop for a few seconds after the body lands).
void fall(RagdollScene& scene, eng::Animator& animator, Vec3 push) {
    addCapsule(animator);
    scene.run(1);
    goLimp(animator);
    animator.boneTransform(HumanBone::Chest)->gameObject().getComponent<eng::Rigidbody>()->addForce(
        push, eng::ForceMode::VelocityChange);
    scene.run(6);
}

class RagdollRig : public testing::Test {
protected:
    void SetUp() override {
        eng::registerEngineTypes();
        eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
        ASSERT_TRUE(eng::loadProjectSettings());
        scene = std::make_unique<RagdollScene>();
    }
    void TearDown() override {
        scene.reset();
        eng::setAssetRoot(savedRoot);
    }

    std::string savedRoot = eng::assetRoot();
    std::unique_ptr<RagdollScene> scene;
};

struct TemplateCase {
    const char* file;
};
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.file; }

class RagdollRigOf : public RagdollRig, public testing::WithParamInterface<TemplateCase> {};

TEST_P(RagdollRigOf, ElevenKinematicBodiesJoinedToTheirParentsWeighAboutSeventyKilograms) {
    eng::Animator& animator = scene->spawn(GetParam().file);
    const int ragdollLayer = eng::layerFromName("Ragdoll");
    float mass = 0;
    std::map<HumanBone, eng::Rigidbody*> byBone;
    for (const auto& [bone, parent] : kBodyParents) {
        eng::GameObject& object = animator.boneTransform(bone)->gameObject();
        auto* body = object.getComponent<eng::Rigidbody>();
        ASSERT_NE(body, nullptr) << object.name();
        byBone[bone] = body;
        EXPECT_TRUE(body->isKinematic()) << object.name();
        EXPECT_EQ(object.layer(), ragdollLayer) << object.name();
        EXPECT_NE(object.getComponent<eng::Collider>(), nullptr) << object.name();
        mass += body->mass();
    }
    EXPECT_EQ(bodies(animator).size(), kBodyParents.size()) << "no body on any other bone";
    EXPECT_NEAR(mass, 70, 1.5f);
    for (const auto& [bone, parent] : kBodyParents) {
        auto* joint = byBone[bone]->gameObject().getComponent<eng::Joint>();
        if (bone == HumanBone::Hips) {
            EXPECT_EQ(joint, nullptr);
            continue;
        }
        ASSERT_NE(joint, nullptr) << eng::humanBoneName(bone);
        EXPECT_EQ(joint->connectedBody(), byBone[parent]) << eng::humanBoneName(bone);
        EXPECT_EQ(joint->breakForce(), eng::kUnbreakable);
        const bool hinge = dynamic_cast<eng::HingeJoint*>(joint) != nullptr;
        const bool bendsOneWay = bone == HumanBone::LeftLowerArm || bone == HumanBone::RightLowerArm ||
                                 bone == HumanBone::LeftLowerLeg || bone == HumanBone::RightLowerLeg;
        EXPECT_EQ(hinge, bendsOneWay) << eng::humanBoneName(bone) << ": elbows and knees are hinges";
    }
    // The ragdoll layer meets the ground and itself, never a character's capsule, a car or a bullet.
    const eng::PhysicsSettings& layers = eng::projectSettings().physics;
    for (const char* other : {"Default", "Terrain", "Walls", "Ragdoll"})
        EXPECT_TRUE(layers.layersCollide(ragdollLayer, eng::layerFromName(other))) << other;
    for (const char* other : {"Player", "Human", "Enemy", "Vehicle", "Bullet", "Trigger"})
        EXPECT_FALSE(layers.layersCollide(ragdollLayer, eng::layerFromName(other))) << other;
}

INSTANTIATE_TEST_SUITE_P(Templates, RagdollRigOf,
                         testing::Values(TemplateCase{"police_officer.json"}, TemplateCase{"enemy_humanoid.json"},
                                         TemplateCase{"civilian_humanoid.json"}, TemplateCase{"police_npc.json"},
                                         TemplateCase{"driver_humanoid.json"}));

TEST_F(RagdollRig, AnimatedBodiesFollowTheirBonesAndNeverPushTheCapsule) {
    eng::Animator& animator = scene->spawn("police_officer.json");
    eng::Rigidbody& capsule = addCapsule(animator);
    animator.setBool("armed", true);  // arms up in front of the chest, half out of the capsule
    scene->run(2);
    EXPECT_LT(eng::length(animator.transform().position()), 0.02f) << "the capsule stands still";
    EXPECT_LT(eng::length(capsule.velocity()), 0.05f);
    scene->physics.syncTransforms();
    for (eng::Rigidbody* body : bodies(animator)) {
        EXPECT_LT(eng::distance(body->position(), body->transform().position()), 0.001f) << body->gameObject().name();
        EXPECT_TRUE(body->isKinematic());
    }
}

// How far a limb's lower bone turns forward from the upper one: the forward (+Z) part of its direction in
// the upper bone's axes.
float forwardBend(const eng::Animator& animator, HumanBone upper, HumanBone lower, HumanBone end) {
    const Vec3 limb = animator.boneTransform(end)->position() - animator.boneTransform(lower)->position();
    return animator.boneTransform(upper)->inverseTransformDirection(normalize(limb)).z;
}

struct FallCase {
    const char* label;
    Vec3 push;  // velocity given to the chest as the figure goes limp, m/s
};
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.label; }

class RagdollFall : public RagdollRig, public testing::WithParamInterface<FallCase> {};

TEST_P(RagdollFall, ComesToRestWholeWithinItsLimitsAndFollowsTheAnimationAgain) {
    eng::Animator& animator = scene->spawn("police_officer.json");
    // While a joint holds, its anchor keeps its place on the parent bone.
    auto seatOf = [](const eng::Joint& joint) {
        return joint.transform().parent()->inverseTransformPoint(joint.transform().transformPoint(joint.anchor()));
    };
    std::vector<std::pair<eng::Joint*, Vec3>> seats;
    for (eng::Rigidbody* body : bodies(animator))
        if (auto* joint = body->gameObject().getComponent<eng::Joint>()) seats.push_back({joint, seatOf(*joint)});
    fall(*scene, animator, GetParam().push);

    const eng::Transform& hips = *animator.boneTransform(HumanBone::Hips);
    EXPECT_LT(hips.position().y, 0.4f) << "the figure lies on the floor";
    EXPECT_GT(hips.position().y, 0.0f);
    for (eng::Rigidbody* body : bodies(animator)) {
        const std::string name = body->gameObject().name();
        ASSERT_TRUE(eng::isFinite(body->position())) << name;
        EXPECT_LT(eng::distance(body->position(), hips.position()), 2.0f) << name;
        EXPECT_GT(body->position().y, -0.05f) << name << " sank into the floor";
        EXPECT_LT(eng::length(body->velocity()), 0.1f) << name << " is still moving";
        if (auto* joint = body->gameObject().getComponent<eng::Joint>()) {
            EXPECT_FALSE(joint->isBroken()) << name;
        }
    }
    for (const auto& [joint, seat] : seats)
        EXPECT_LT(eng::distance(seatOf(*joint), seat), 0.03f) << joint->gameObject().name() << " came apart";
    // Elbows bend only forwards, knees only backwards.
    for (HumanBone upper : {HumanBone::LeftUpperArm, HumanBone::RightUpperArm}) {
        const auto lower = static_cast<HumanBone>(static_cast<int>(upper) + 1);
        EXPECT_GT(forwardBend(animator, upper, lower, static_cast<HumanBone>(static_cast<int>(upper) + 2)), -0.15f)
            << eng::humanBoneName(lower) << " bends backwards";
    }
    for (HumanBone upper : {HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg}) {
        const auto lower = static_cast<HumanBone>(static_cast<int>(upper) + 1);
        EXPECT_LT(forwardBend(animator, upper, lower, static_cast<HumanBone>(static_cast<int>(upper) + 2)), 0.15f)
            << eng::humanBoneName(lower) << " bends forwards";
    }

    followAgain(animator);
    scene->run(0.5);
    scene->physics.syncTransforms();
    EXPECT_NEAR(animator.transform().inverseTransformPoint(hips.position()).y, 0.9f, 0.1f) << "standing again";
    for (eng::Rigidbody* body : bodies(animator)) {
        EXPECT_TRUE(body->isKinematic());
        EXPECT_LT(eng::distance(body->position(), body->transform().position()), 0.001f) << body->gameObject().name();
    }
}

INSTANTIATE_TEST_SUITE_P(Pushes, RagdollFall,
                         testing::Values(FallCase{"forwards", {0, 0, 1.5f}}, FallCase{"backwards", {0, 0, -1.5f}},
                                         FallCase{"to the left", {-1.5f, 0, 0}},
                                         FallCase{"straight down", {0, 0, 0}}));

TEST_F(RagdollRig, TheSameFallEndsInTheSamePose) {
    std::vector<Vec3> first;
    for (int run = 0; run < 2; ++run) {
        scene.reset();  // one world at a time: a new world restarts the clock
        scene = std::make_unique<RagdollScene>();
        eng::Animator& animator = scene->spawn("civilian_humanoid.json");
        fall(*scene, animator, {0.8f, 0, 1.2f});
        for (int b = 0; b < eng::kHumanBoneCount; ++b) {
            const Vec3 p = animator.boneTransform(static_cast<HumanBone>(b))->position();
            if (run == 0) first.push_back(p);
            else EXPECT_EQ(p, first[static_cast<std::size_t>(b)]) << eng::humanBoneName(static_cast<HumanBone>(b));
        }
    }
}

}  // namespace
