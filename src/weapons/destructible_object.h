#pragma once
// DestructibleObject: a prop (crate, barrel, barrier) that breaks into its pre-made fractured copy when a
// bullet strikes it (trigger entry or solid contact of an object tagged "Bullet") or a body hits it
// faster than 5 m/s. Breaking counts as a destruction for the mission and may start slow motion; every
// hit, also on a prop already broken, re-tests the level objective.
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace game {

class DestructibleObject : public eng::Component {
public:
    float Strength = 0;  // kept for the level designers; breaking does not depend on it
    eng::Ref<eng::GameObject> FracturedObject;  // template of the broken copy
    eng::Vec3 PositionOffset;  // where the broken copy is placed, relative to the object's position
    float TimeToDestroy = 15;  // seconds the broken copy stays
    bool IsFractured = false;
    bool DoSlowmotionWhenDestroy = false;
    bool DoSlowmotionWhenPlayerIsJumping = false;

    static constexpr float kFastBodySpeed = 5;        // m/s of a body hitting the prop
    static constexpr float kRemoveAfterSeconds = 0.01f;  // the intact prop goes right after the copy appears
    static constexpr float kSlowMotionScale = 0.1f;
    static constexpr float kSlowMotionRecoverSeconds = 5;

    void onTriggerEnter(eng::Collider& other) override;
    void onCollisionEnter(const eng::Collision& collision) override;
    void onCollisionStay(const eng::Collision& collision) override;

    // The destroy sequence: break (once), slow motion, then the objective test.
    void DestroyObject();

private:
    void onContact(const eng::Collision& collision);
    void breakApart();
    void startSlowMotion();
};

}  // namespace game
