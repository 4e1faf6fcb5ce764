#pragma once
// Bullet: one projectile of the player's weapon. The weapon spawns it at the muzzle from the bullet
// template (tagged "Bullet", with a body and a collider) and, before its first step, sets where the aim
// ray struck (`FinalPoint`, zero when it missed) and the surface normal there (`DestroyBulletRotation`).
// The bullet flies by its movement rule, leaves an impact effect (and a hole, unless it is a physical
// bullet) where it strikes, and is removed. It deals no damage itself: targets recognise it by its tag.
#include "platform/math/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace eng {
class Rigidbody;
}

namespace game {

enum class BulletMovementType {
    Physics = 0,     // thrown by the body's velocity, gravity on
    Calculated = 1,  // moved toward the aimed point at its speed each physics step
    Teleport = 2,    // placed at the aimed point at once
};

class Bullet : public eng::Component {
public:
    eng::Ref<eng::Rigidbody> rb;  // own body, found at start
    float BulletVelocity = 100;   // metres per second
    eng::Ref<eng::GameObject> DestroyBulletParticle;  // impact effect template
    eng::Ref<eng::GameObject> BulletHole;             // decal template left on the struck surface
    eng::Ref<eng::GameObject> Tracer;  // streak template (a BulletTracer) for bullets that do not fly visibly
    eng::Vec3 DestroyBulletRotation;  // surface normal at the aimed point; zero when the aim ray missed
    BulletMovementType MovementType = BulletMovementType::Physics;
    eng::Vec3 FinalPoint;  // aimed point; zero vector: none

    static constexpr float kRunIntoSurfaceSeconds = 0.2f;  // life left once the final point is reached
    static constexpr float kLifetimeSeconds = 10;  // a bullet that strikes nothing is gone after this
    static constexpr float kImpactEffectSeconds = 2;
    static constexpr float kTracerLinger = 0.05f;  // seconds a faded streak stays before it is hidden
    static constexpr float kBulletHoleSeconds = 10;
    static constexpr float kHoleLift = 0.001f;  // metres off the surface, so the decal does not flicker
    static constexpr float kMissedTracerLength = 60;  // metres of streak for a shot whose aim ray missed

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const eng::Collision& collision) override;

    // Removes the bullet (also used as a timed call).
    void DestroyBullet();

private:
    void spawnImpactEffects(eng::GameObject& struck);
    void showTracer();
    bool stoppedBySurface(const eng::Vec3& here) const;

    bool removalPending_ = false;  // the run into the surface is under way, or the bullet is removed
    eng::Vec3 moveFrom_;           // where the last commanded move started
    eng::Vec3 moveStep_;           // and how far it was to go; zero when the last step moved nothing
};

}  // namespace game
