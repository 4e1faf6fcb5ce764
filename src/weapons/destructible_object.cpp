#include "weapons/destructible_object.h"

#include <string>

#include "missions/metro_level_controller.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "player/cam_pivot_controller.h"
#include "player/third_person_controller.h"

namespace game {
namespace {

bool isBullet(const eng::GameObject* object) { return object && object->compareTag("Bullet"); }

}  // namespace

void DestructibleObject::onTriggerEnter(eng::Collider& other) {
    const eng::Rigidbody* body = other.attachedRigidbody();
    if (body && isBullet(&body->gameObject())) DestroyObject();
}

void DestructibleObject::onCollisionEnter(const eng::Collision& collision) { onContact(collision); }
void DestructibleObject::onCollisionStay(const eng::Collision& collision) { onContact(collision); }

void DestructibleObject::onContact(const eng::Collision& collision) {
    const bool bullet = isBullet(collision.gameObject) || (collision.rigidbody && isBullet(&collision.rigidbody->gameObject()));
    // The speed of the impact itself: the solver has already slowed the body by the time we hear of it.
    // Only bodies count, so a prop dropped on the static ground does not break.
    const bool fastBody = collision.rigidbody && eng::length(collision.relativeVelocity) > kFastBodySpeed;
    if (bullet || fastBody) DestroyObject();
}

void DestructibleObject::DestroyObject() {
    if (!IsFractured) {
        breakApart();
        startSlowMotion();
    }
    // A scene without a mission (the sniper levels, the showcase) has nothing to count toward.
    if (Metro_LevelController* controller = Metro_LevelController::Instance.get()) controller->revealEndPointIfMet();
}

void DestructibleObject::breakApart() {
    const eng::GameObject* broken = FracturedObject.get();
    if (!broken) {
        eng::log::warning("There is no 'Fractured Object' linked in " + gameObject().name());
        return;
    }
    eng::World& world = *gameObject().world();
    eng::GameObject& copy =
        world.instantiate(*broken, transform().position() + PositionOffset, transform().rotation());
    world.destroy(gameObject(), kRemoveAfterSeconds);
    world.destroy(copy, TimeToDestroy);
    IsFractured = true;
    if (Metro_LevelController* controller = Metro_LevelController::Instance.get()) {
        ++controller->countDestroies;
        eng::log::info("countDestroies= " + std::to_string(controller->countDestroies));
    }
}

void DestructibleObject::startSlowMotion() {
    if (!DoSlowmotionWhenDestroy && !DoSlowmotionWhenPlayerIsJumping) return;
    const eng::World& world = *gameObject().world();
    CamPivotController* rig = world.findObjectOfType<CamPivotController>();
    if (!rig) return;  // no camera rig in this scene (tests, tools): nothing to slow
    if (DoSlowmotionWhenDestroy) rig->DoSlowMotion(kSlowMotionScale, kSlowMotionRecoverSeconds);
    if (DoSlowmotionWhenPlayerIsJumping) {
        const ThirdPersonController* player = world.findObjectOfType<ThirdPersonController>();
        if (player && player->IsJumping) rig->DoSlowMotion(kSlowMotionScale, kSlowMotionRecoverSeconds);
    }
}

}  // namespace game
