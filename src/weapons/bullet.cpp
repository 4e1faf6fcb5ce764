#include "weapons/bullet.h"

#include "platform/core/log.h"
#include "platform/math/quat.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/enemy_hit_receiver.h"
#include "player/hud_hit_marker.h"
#include "weapons/bullet_tracer.h"
#include "weapons/destructible_object.h"
#include "weapons/effect_pool.h"

namespace game {
namespace {

bool isZero(const eng::Vec3& v) { return v == eng::Vec3::zero(); }

// Contacts with other bullets and with the player's own body do not stop a bullet.
bool passesThrough(const eng::Collision& collision) {
    const auto ignored = [](const eng::GameObject* o) {
        return o && (o->compareTag("Bullet") || o->compareTag("Player"));
    };
    return ignored(collision.gameObject) || (collision.rigidbody && ignored(&collision.rigidbody->gameObject()));
}

}  // namespace

void Bullet::start() {
    rb = getComponent<eng::Rigidbody>();
    eng::Rigidbody* body = rb.get();
    if (body) {
        body->setCollisionDetectionMode(eng::CollisionDetectionMode::Continuous);
        if (MovementType == BulletMovementType::Physics) body->setVelocity(transform().forward() * BulletVelocity);
        else body->setUseGravity(false);
    }
    showTracer();
    if (MovementType == BulletMovementType::Teleport && !isZero(FinalPoint)) {
        if (body) body->teleport(FinalPoint);
        else transform().setPosition(FinalPoint);
    }
    // A bullet that never touches anything is gone after its flight time, whoever fired it.
    invoke("DestroyBullet", kLifetimeSeconds);
}

// The physics sweep stops a fast body touching the first surface on its way, and the contact is reported
// in the following step. Moving on at once would carry the bullet past a thin prop (a move starting inside
// a collider ignores it), so a bullet that was stopped short waits there for one step.
bool Bullet::stoppedBySurface(const eng::Vec3& here) const {
    const float wanted = eng::length(moveStep_);
    if (wanted <= 0) return false;
    constexpr float kShortfall = 0.001f;  // metres; a physical bullet's own velocity only adds to the move
    return eng::dot(here - moveFrom_, moveStep_ / wanted) < wanted - kShortfall;
}

void Bullet::fixedUpdate() {
    const float step = BulletVelocity * eng::Time::deltaTime();
    const eng::Vec3 here = transform().position();
    eng::Vec3 next = here;
    if (!stoppedBySurface(here)) {
        if (isZero(FinalPoint)) next = here + transform().forward() * step;
        else if (MovementType == BulletMovementType::Calculated) next = eng::moveTowards(here, FinalPoint, step);
    }
    moveFrom_ = here;
    moveStep_ = next - here;
    if (!(next == here)) {
        if (eng::Rigidbody* body = rb.get()) body->movePosition(next);
        else transform().setPosition(next);
    }
    if (!removalPending_ && !isZero(FinalPoint) && eng::sqrLength(next - FinalPoint) < 1e-10f) {
        // At the aimed point: run on into the surface, so the contact leaves the effects there.
        removalPending_ = true;
        invoke("DestroyBullet", kRunIntoSurfaceSeconds);
        if (eng::Rigidbody* body = rb.get()) body->setVelocity(transform().forward() * BulletVelocity);
    }
}

void Bullet::onCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject || passesThrough(collision)) return;
    if (isZero(FinalPoint)) FinalPoint = transform().position();
    spawnImpactEffects(*collision.gameObject);
    // The crosshair's hit marker answers hits on what the player can hurt, not on walls.
    if (collision.gameObject->getComponentInParent<DestructibleObject>() ||
        collision.gameObject->getComponentInParent<EnemyHitReceiver>())
        HudHitMarker::notifyHit();
    DestroyBullet();
}

void Bullet::spawnImpactEffects(eng::GameObject& struck) {
    eng::World& world = *gameObject().world();
    const eng::Quat rotation = transform().rotation();
    if (const eng::GameObject* effect = DestroyBulletParticle.get()) {
        const eng::Quat turn = eng::fromToRotation(transform().forward(), DestroyBulletRotation);
        showEffect(world, *effect, {FinalPoint, turn * rotation, nullptr, kImpactEffectSeconds});
    }
    if (MovementType == BulletMovementType::Physics) return;
    if (const eng::GameObject* hole = BulletHole.get()) {
        const eng::Quat holeRotation = eng::fromToRotation(transform().up(), DestroyBulletRotation) * rotation;
        const eng::Vec3 lifted = FinalPoint + (holeRotation * eng::Vec3::up()) * kHoleLift;
        showEffect(world, *hole, {lifted, holeRotation, &struck.transform(), kBulletHoleSeconds});
    }
}

// A physical bullet is seen flying; the others get a streak from the muzzle (where the bullet still is)
// to the aimed point, or straight ahead when the aim ray missed.
void Bullet::showTracer() {
    const eng::GameObject* tracer = Tracer.get();
    if (!tracer || MovementType == BulletMovementType::Physics) return;
    const auto* look = tracer->getComponent<BulletTracer>();
    if (!look) {
        eng::log::warning("Tracer \"" + tracer->name() + "\" has no BulletTracer; no streak drawn");
        return;
    }
    const eng::Vec3 muzzle = transform().position();
    const eng::Vec3 end = isZero(FinalPoint) ? muzzle + transform().forward() * kMissedTracerLength : FinalPoint;
    // Shown a little past its fade, then back in its pool.
    const float seconds = look->Seconds + kTracerLinger;
    eng::GameObject* copy =
        showEffect(*gameObject().world(), *tracer, {muzzle, transform().rotation(), nullptr, seconds});
    if (auto* streak = copy ? copy->getComponent<BulletTracer>() : nullptr) streak->Fly(muzzle, end);
}

void Bullet::DestroyBullet() {
    removalPending_ = true;
    if (!removed() && !gameObject().removed()) gameObject().world()->destroy(gameObject());
}

}  // namespace game
