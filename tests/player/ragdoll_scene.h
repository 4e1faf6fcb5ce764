#pragma once
// A small ragdoll on the actions scene's player: hips and chest boxes (the head bone on top of the chest)
// and two capsule legs, each body on the "Ragdoll" layer and joined to the hips by a character joint,
// kinematic while animated. The animator gets the two get-up states (a one-second clip each that holds the hips standing
// and ends with the movement event) unless the scene is asked to leave them out. Frames are one physics
// step long, so every frame moves the limp body once.
#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/avatar.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "player/advanced_ragdoll_controller.h"
#include "player/advanced_ragdoll_controller_types.h"

#include "actions_scene.h"

namespace test {

inline constexpr int kRagdollLayer = 16;
inline constexpr double kRagdollFrame = 0.02;
inline const eng::Vec3 kStandingHips{0, 0.95f, 0};

// Both get-up states on the base layer, back to "Move" when done.
inline eng::AnimatorController ragdollController(bool withGetUpClips) {
    eng::AnimatorController c = actionsController();
    if (!withGetUpClips) return c;
    for (const char* name : {"Get Up From Belly", "Get Up From Back"}) {
        eng::AnimationClip clip;
        clip.length = 1;
        eng::TransformCurves hips;
        hips.path = "Hips";
        eng::addPositionKey(hips, 0, kStandingHips);
        eng::addPositionKey(hips, 1, kStandingHips);
        clip.tracks.push_back(hips);
        clip.events = {{.time = 0.95f, .function = "move"}};
        clip.prepare();
        eng::AnimatorState getUp;
        getUp.name = name;
        getUp.clip = eng::Asset<eng::AnimationClip>::create(std::move(clip));
        getUp.transitions.push_back({.destination = "Move", .hasExitTime = true, .exitTime = 1, .duration = 0});
        c.layers[0].states.push_back(getUp);
    }
    return c;
}

class RagdollScene : public ActionsScene {
public:
    explicit RagdollScene(bool withGetUpClips = true) {
        game::registerRagdollTypes();
        physics.setLayerCollision(kRagdollLayer, kPlayerLayer, false);  // the capsule holds the skeleton
        animator->controller = eng::Asset<eng::AnimatorController>::create(ragdollController(withGetUpClips));
        animator->avatar = eng::Asset<eng::Avatar>::create(eng::Avatar{{{"hips", "Hips"},
                                                                        {"head", "Hips/Chest/Head"},
                                                                        {"leftLowerArm", "LeftForearm"},
                                                                        {"rightLowerArm", "RightForearm"}}});
        hips = &bone("Hips", player->transform(), kStandingHips, nullptr);
        box(*hips, {0.32f, 0.2f, 0.2f}, {});
        chest = &bone("Chest", hips->transform(), {0, 0.1f, 0}, hips);
        box(*chest, {0.34f, 0.5f, 0.2f}, {0, 0.25f, 0});
        head = &world.createObject("Head", &chest->transform());
        head->transform().setLocalPosition({0, 0.6f, 0});
        for (const float side : {-0.1f, 0.1f}) {
            auto* leg = bone(side < 0 ? "LeftLeg" : "RightLeg", hips->transform(), {side, -0.1f, 0}, hips)
                            .addComponent<eng::CapsuleCollider>();
            leg->setRadius(0.07f);
            leg->setHeight(0.85f);
            leg->setCenter({0, -0.42f, 0});
        }
        ragdoll = player->addComponent<game::AdvancedRagdollController>();
    }

    // Runs forward for `seconds`, so the body has speed to fall with.
    void runForward(double seconds) {
        move(0, 1);
        button("Run", true);
        run(seconds, kRagdollFrame);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) frame(kRagdollFrame);
    }
    // Runs frames until `done` holds or `seconds` have passed; true when it held.
    template <class Done>
    bool runUntil(Done done, double seconds) {
        for (double t = 0; t < seconds; t += kRagdollFrame) {
            if (done()) return true;
            frame(kRagdollFrame);
        }
        return done();
    }
    // Lays the limp skeleton down at rest: the hips at `at`, turned by `rotation` (the limbs go along).
    void layDown(eng::Vec3 at, eng::Quat rotation) {
        hips->transform().setPositionAndRotation(at, rotation);
        std::vector<eng::Rigidbody*> bodies;
        hips->getComponentsInChildren<eng::Rigidbody>(bodies);
        for (eng::Rigidbody* b : bodies) {
            b->setVelocity({});
            b->setAngularVelocity({});
        }
    }
    eng::Rigidbody& hipsBody() const { return *hips->getComponent<eng::Rigidbody>(); }

    eng::GameObject* hips = nullptr;
    eng::GameObject* chest = nullptr;
    eng::GameObject* head = nullptr;
    game::AdvancedRagdollController* ragdoll = nullptr;

private:
    eng::GameObject& bone(const std::string& name, eng::Transform& parent, eng::Vec3 local, eng::GameObject* joinedTo) {
        eng::GameObject& o = world.createObject(name, &parent);
        o.setLayer(kRagdollLayer);
        o.transform().setLocalPosition(local);
        o.addComponent<eng::Rigidbody>()->setMass(8);
        if (joinedTo) o.addComponent<eng::CharacterJoint>()->setConnectedBody(joinedTo->getComponent<eng::Rigidbody>());
        return o;
    }
    static void box(eng::GameObject& bone, eng::Vec3 size, eng::Vec3 centre) {
        auto* b = bone.addComponent<eng::BoxCollider>();
        b->setSize(size);
        b->setCenter(centre);
    }
};

}  // namespace test
