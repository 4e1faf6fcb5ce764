// Unarmed punches. The shot button starts a punch clip; each blow of the clip (its event) lunges the
// body forward and casts a short ray from the striking forearm: a wall or prop gets the impact effect and
// kicks the view, otherwise an enemy in reach gets its hit relay called (the fists carry no damage; the
// enemy decides what the hit costs).
#include <string>

#include "missions/check_layer.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "player/cam_pivot_controller.h"
#include "player/enemy_hit_receiver.h"
#include "player/third_person_controller.h"

namespace game {

// One blow of the punch clips: its line, the forward lunge (m/s), the forearm that strikes and the view
// kick on a wall hit.
struct PunchBlow {
    const char* line;
    float lunge;
    eng::HumanBone bone;
    float viewKick;
};

namespace {

constexpr PunchBlow kUpPunch{"Attacked with a punch up", 4, eng::HumanBone::LeftLowerArm, 4};
constexpr PunchBlow kRightPunch{"Attacked with a right punch", 3, eng::HumanBone::RightLowerArm, 3};
constexpr PunchBlow kLeftPunch{"Attacked with a left punch", 2, eng::HumanBone::LeftLowerArm, 2};

constexpr float kReachBehind = 0.5f;  // the ray starts this far behind the forearm, so a wall it touches counts
constexpr float kReach = 0.95f;
constexpr float kImpactEffectSeconds = 1;

// The layers a punch can strike enemies on, from the level's layer registry (CheckLayer); a scene without
// one has nobody to punch.
uint32_t enemyLayers() {
    const CheckLayer* layers = CheckLayer::Instance.get();
    return layers ? static_cast<uint32_t>(layers->enemyLayer) : 0u;
}

}  // namespace

void ThirdPersonController::PunchAttack() {
    if (weaponInHand() || !IsGrounded || IsArmed) return;
    IsAttacking = true;
    currenttimetodisable_isattacking = 0;
    anim->setTrigger("punch");
    IsCrouched = false;
}

void ThirdPersonController::uppunch() { punchImpact(kUpPunch); }

void ThirdPersonController::Rpunch() { punchImpact(kRightPunch); }

void ThirdPersonController::Lpunch() { punchImpact(kLeftPunch); }

void ThirdPersonController::punchImpact(const PunchBlow& blow) {
    currenttimetodisable_isattacking = 0;
    IsAttacking = true;
    eng::log::info(blow.line);
    const eng::Vec3 forward = transform().forward();
    rb->setVelocity(forward * blow.lunge);

    const eng::Transform* forearm = anim->boneTransform(blow.bone);
    if (!forearm) {
        eng::log::warning("ThirdPersonController on \"" + gameObject().name() + "\": the rig has no " +
                          std::string(eng::humanBoneName(blow.bone)) + " bone; the punch strikes nothing");
        return;
    }
    const eng::Vec3 origin = forearm->position() - forward * kReachBehind;
    eng::RaycastHit hit;
    if (!castGroundRay(origin, forward, kReach, hit)) {
        punchEnemy(origin, forward);
        return;
    }
    if (const eng::GameObject* effect = PunchCollisionParticle.get()) {
        eng::World& world = *gameObject().world();
        world.destroy(world.instantiate(*effect, hit.point, forearm->rotation()), kImpactEffectSeconds);
    }
    if (CamPivotController* rig = MyPivotCamera.get(); rig && rig->CameraShakeWhenShooting)
        rig->rotX += rig->CameraShakeSensibility * blow.viewKick;
}

void ThirdPersonController::punchEnemy(eng::Vec3 origin, eng::Vec3 direction) {
    const eng::PhysicsWorld* physics = eng::PhysicsWorld::of(gameObject().world());
    const uint32_t enemies = enemyLayers();
    eng::RaycastHit hit;
    if (!physics || enemies == 0 || !physics->raycast(origin, direction, hit, kReach, enemies) || !hit.gameObject)
        return;
    eng::log::info("Hit Ennemyrp");
    if (EnemyHitReceiver* relay = hit.gameObject->getComponentInParent<EnemyHitReceiver>())
        relay->HitEnemy();
    else
        eng::log::warning("\"" + hit.gameObject->name() +
                          "\" on the Enemy layer has no hit relay; the punch does nothing");
}

}  // namespace game
