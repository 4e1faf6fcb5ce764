/*
 * Stores collider settings and hands each change to the physics world instead of rebuilding a
 * shape on the spot. Setters save a value, refuse or clamp bad input where they check it, then
 * call changed(), which marks the whole object dirty. The queries below read physObject_, which is
 * null while no physics object carries the collider, so each of them has an answer for that case
 * too.
 */
#include "platform/physics/collider.h"

#include <string>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"
#include "platform/scene/type_info.h"

namespace eng {
namespace {

constexpr float kMinimumSize = 1e-3f;

PhysicsWorld* physicsOf(const Component& c) { return PhysicsWorld::of(c.gameObject().world()); }

// Sizes below a millimetre (and NaN) become a millimetre, with a warning naming the object and setting.
float clampSize(float value, const Component& owner, const char* what) {
    // NaN fails this comparison and so falls through to the clamp; 0.0004 becomes 0.001.
    if (value >= kMinimumSize) return value;
    log::warning(std::string(owner.type().name) + " on \"" + owner.gameObject().name() + "\": " + what + " " +
                 std::to_string(value) + " is too small; clamped to " + std::to_string(kMinimumSize));
    return kMinimumSize;
}

}  // namespace

void Collider::changed() {
    if (PhysicsWorld* p = physicsOf(*this)) p->markDirty(gameObject());
}

void Collider::setIsTrigger(bool trigger) {
    // Setting the same value again returns early, so it does not cause a rebuild.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    changed();
}

void Collider::setCenter(const Vec3& center) {
    if (!detail::finiteOrWarn(center, "collider centre")) return;
    center_ = center;
    changed();
}

void Collider::setMaterial(const PhysicMaterial& material) {
    material_ = material;
    changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (physObject_) return physObject_->body;
    // The search starts at the collider's own object. A disabled body does not end it: a parent
    // further up can still be the answer.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (PhysicsWorld* p = physicsOf(*this)) {
        // Pending changes are applied before physObject_ is read, since a rebuild may set it.
        if (p->autoSyncTransforms()) p->syncTransforms();
        else detail::rebuildDirty(p->world(), p->state());
    }
    if (!physObject_) return {transform().position(), {}};
    const btCollisionObject& object = *physObject_->bullet;
    btVector3 lo, hi;
    if (physObject_->kind == detail::PhysObject::Kind::Body && physObject_->colliders.size() > 0) {
        const auto* compound = static_cast<const btCompoundShape*>(physObject_->shape);
        // Child i of the compound belongs to colliders[i], so both lists must keep the same order.
        // With an unrotated body at x = 5 and a child at x = 1, the box is taken around x = 6.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (physObject_->colliders[static_cast<std::size_t>(i)] == this)
                compound->getChildShape(i)->getAabb(object.getWorldTransform() * compound->getChildTransform(i), lo, hi);
    } else {
        physObject_->shape->getAabb(object.getWorldTransform(), lo, hi);
    }
    return Bounds::fromMinMax(detail::fromBt(lo), detail::fromBt(hi));
}

void Collider::onEnable() { changed(); }

void Collider::onDisable() {
    if (PhysicsWorld* p = physicsOf(*this)) p->componentLeaving(*this);
}

void Collider::onValidate() {
    // A bad centre is reset to zero here, whereas setCenter keeps the previous one.
    if (!isFinite(center_)) center_ = {};
    clampSettings();
}

void BoxCollider::setSize(const Vec3& size) {
    // One non-finite component refuses the whole size, but small ones are clamped singly: {2, 0,
    // 1} becomes {2, 0.001, 1}.
    if (!detail::finiteOrWarn(size, "box size")) return;
    size_ = size;
    clampSettings();
    changed();
}

void BoxCollider::clampSettings() {
    size_ = {clampSize(size_.x, *this, "size.x"), clampSize(size_.y, *this, "size.y"), clampSize(size_.z, *this, "size.z")};
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    clampSettings();
    changed();
}

void SphereCollider::clampSettings() { radius_ = clampSize(radius_, *this, "radius"); }

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    clampSettings();
    changed();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    clampSettings();
    changed();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    clampSettings();
    changed();
}

void CapsuleCollider::clampSettings() {
    radius_ = clampSize(radius_, *this, "radius");
    height_ = clampSize(height_, *this, "height");
    // A bad axis is replaced, not refused: setDirection(3) gives Y even if the capsule lay along X
    // before.
    if (direction_ < 0 || direction_ > 2) {
        log::warning("CapsuleCollider on \"" + gameObject().name() + "\": direction " + std::to_string(direction_) +
                     " is not 0, 1 or 2; using 1 (Y)");
        direction_ = 1;
    }
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    changed();
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    changed();
}

}  // namespace eng
