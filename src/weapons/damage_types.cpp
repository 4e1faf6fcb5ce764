/*
 * Describes the weapon damage types to the engine's type registry, pairing a text name with each
 * listed enum value, member pointer or method pointer. The strings are separate from the C++
 * identifiers, so renaming a member in code does not rename its entry. A new field is not picked
 * up by itself and needs its own line here.
 */
#include "weapons/damage_types.h"

#include "platform/physics/rigidbody.h"
#include "platform/scene/codecs.h"
#include "platform/scene/type_info.h"
#include "weapons/bullet.h"
#include "weapons/bullet_tracer.h"
#include "weapons/destructible_object.h"
#include "weapons/destructible_piece.h"

namespace game {

void registerDamageTypes() {
    eng::registerEnum<BulletMovementType>("BulletMovementType", {{"Physics", BulletMovementType::Physics},
                                                                 {"Calculated", BulletMovementType::Calculated},
                                                                 {"Teleport", BulletMovementType::Teleport}});
    eng::registerType<Bullet>("Bullet")
        .field<&Bullet::rb>("rb")
        .field<&Bullet::BulletVelocity>("BulletVelocity")
        .field<&Bullet::DestroyBulletParticle>("DestroyBulletParticle")
        .field<&Bullet::BulletHole>("BulletHole")
        .field<&Bullet::Tracer>("Tracer")
        .field<&Bullet::DestroyBulletRotation>("DestroyBulletRotation")
        .field<&Bullet::MovementType>("MovementType")
        .field<&Bullet::FinalPoint>("FinalPoint")
        .method<&Bullet::DestroyBullet>("DestroyBullet");
    // The end points and elapsed time stay out: they are private run state that Fly sets afresh.
    eng::registerType<BulletTracer>("BulletTracer")
        .field<&BulletTracer::Seconds>("Seconds")
        .field<&BulletTracer::Width>("Width");
    // IsFractured is registered along with the settings; an object that starts with it true skips
    // both the break and the slow motion in DestroyObject.
    eng::registerType<DestructibleObject>("DestructibleObject")
        .field<&DestructibleObject::Strength>("Strength")
        .field<&DestructibleObject::FracturedObject>("FracturedObject")
        .field<&DestructibleObject::PositionOffset>("PositionOffset")
        .field<&DestructibleObject::TimeToDestroy>("TimeToDestroy")
        .field<&DestructibleObject::IsFractured>("IsFractured")
        .field<&DestructibleObject::DoSlowmotionWhenDestroy>("DoSlowmotionWhenDestroy")
        .field<&DestructibleObject::DoSlowmotionWhenPlayerIsJumping>("DoSlowmotionWhenPlayerIsJumping")
        .method<&DestructibleObject::DestroyObject>("DestroyObject");
    // A plain struct rather than a component, so it goes in as a record;
    // DestructiblePiece::submeshes holds a list of these.
    eng::registerRecord<PieceSubmesh>("PieceSubmesh")
        .field<&PieceSubmesh::triangles>("triangles")
        .field<&PieceSubmesh::color>("color");
    eng::registerType<DestructiblePiece>("DestructiblePiece")
        .field<&DestructiblePiece::vertices>("vertices")
        .field<&DestructiblePiece::normals>("normals")
        .field<&DestructiblePiece::uv>("uv")
        .field<&DestructiblePiece::submeshes>("submeshes");
}

}  // namespace game
