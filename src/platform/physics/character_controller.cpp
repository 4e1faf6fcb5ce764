// Collide-and-slide in two passes, as a walking character needs: across (climbing walkable slopes and
// ledges within the step offset, stopped by walls and steeper slopes), then down (stopped by walkable
// ground, sliding down steeper ground).
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"
#include "platform/time/time.h"

namespace eng {
namespace {

PhysicsWorld* physicsOf(const Component& c) { return PhysicsWorld::of(c.gameObject().world()); }

float atLeast(float value, float minimum, const Component& owner, const char* what) {
    if (value >= minimum) return value;
    log::warning("CharacterController on \"" + owner.gameObject().name() + "\": " + what + " " +
                 std::to_string(value) + " is too small; clamped to " + std::to_string(minimum));
    return minimum;
}

}  // namespace

void CharacterController::setRadius(float radius) {
    radius_ = radius;
    clampSettings();
    changed();
}

void CharacterController::setHeight(float height) {
    height_ = height;
    clampSettings();
    changed();
}

void CharacterController::setSlopeLimit(float degrees) {
    slopeLimit_ = degrees;
    clampSettings();
}

void CharacterController::setStepOffset(float metres) {
    stepOffset_ = metres;
    clampSettings();
}

void CharacterController::setSkinWidth(float metres) {
    skinWidth_ = metres;
    clampSettings();
}

void CharacterController::clampSettings() {
    radius_ = atLeast(radius_, 1e-3f, *this, "radius");
    height_ = atLeast(height_, 2 * radius_, *this, "height");
    skinWidth_ = atLeast(skinWidth_, 1e-4f, *this, "skin width");
    stepOffset_ = atLeast(stepOffset_, 0, *this, "step offset");
    if (!(slopeLimit_ >= 0 && slopeLimit_ <= 180)) slopeLimit_ = std::clamp(mathf::isFinite(slopeLimit_) ? slopeLimit_ : 45, 0.0f, 180.0f);
}

Vec3 CharacterController::capsuleBase() const { return transform().transformPoint(center()) - transform().position(); }

bool CharacterController::sweep(const Vec3& position, const Vec3& direction, float distance, RaycastHit& hit) {
    const PhysicsWorld* physics = physicsOf(*this);
    if (!physics) return false;
    uint32_t mask = 0;
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (physics->layersCollide(gameObject().layer(), layer)) mask |= 1u << layer;
    return detail::sweepCapsuleFrom(*physics, *this, position + capsuleBase(), std::max(0.0f, height_ * 0.5f - radius_),
                                    radius_, direction, distance, mask, hit);
}

// The normal of the surface under a contact point: a capsule resting on an edge sees a tilted contact
// normal, but what it stands on is the face beside the edge.
Vec3 CharacterController::surfaceUnder(const RaycastHit& contact) const {
    const PhysicsWorld* physics = physicsOf(*this);
    const Vec3 inward = -normalize(Vec3{contact.normal.x, 0, contact.normal.z}) * 0.01f;
    RaycastHit below;
    if (physics && physics->raycast(contact.point + inward + Vec3::up() * 0.05f, Vec3::down(), below, 0.1f, kAllLayers,
                                    QueryTriggerInteraction::Ignore) &&
        below.collider == contact.collider)
        return below.normal;
    return contact.normal;
}

Vec3 CharacterController::slide(Vec3 position, Vec3 motion, bool across) {
    const float walkable = std::cos(slopeLimit_ * mathf::kDeg2Rad);
    for (int pass = 0; pass < 4 && sqrLength(motion) > 1e-10f; ++pass) {
        const float distance = length(motion);
        const Vec3 direction = motion / distance;
        RaycastHit hit;
        if (!sweep(position, direction, distance + skinWidth_, hit)) return position + motion;
        // Back off when closer than the skin width, so the skin is kept after a graze.
        const float travel = std::clamp(hit.distance - skinWidth_, -skinWidth_, distance);
        position += direction * travel;
        const Vec3 rest = direction * (distance - travel);
        const Vec3 surface = hit.normal.y > 0.01f ? surfaceUnder(hit) : hit.normal;
        if (across) {
            // Walkable slopes are climbed; so are edges of walkable tops no higher than the step offset above
            // the feet. Anything else is a wall: no climbing it.
            const float feet = position.y + capsuleBase().y - height_ * 0.5f;
            const bool climb = surface.y >= walkable && (hit.normal.y >= walkable || hit.point.y - feet <= stepOffset_);
            if (climb) {
                motion = projectOnPlane(rest, hit.normal);
            } else {
                flags_ |= kCollidedSides;
                motion = projectOnPlane(rest, normalize(Vec3{hit.normal.x, 0, hit.normal.z}));
                motion.y = 0;
            }
        } else if (hit.normal.y > 0.01f) {
            flags_ |= kCollidedBelow;
            if (surface.y >= walkable) break;  // landed on walkable ground
            motion = projectOnPlane(rest, hit.normal);  // slides down what is too steep
        } else {
            flags_ |= hit.normal.y < -0.01f ? kCollidedAbove : kCollidedSides;
            motion = projectOnPlane(rest, hit.normal);
        }
    }
    return position;
}

uint32_t CharacterController::move(const Vec3& motion) {
    if (!detail::finiteOrWarn(motion, "character move")) return flags_;
    flags_ = kCollidedNone;
    const Vec3 start = transform().position();
    Vec3 position = slide(start, {motion.x, 0, motion.z}, true);
    // Coming down, reach for ground up to the step offset below so walking down steps keeps contact.
    const float reach = flags_ & kCollidedSides || motion.y > 0 ? 0.0f : stepOffset_;
    const uint32_t acrossFlags = flags_;
    const Vec3 across = position;
    position = slide(position, {0, motion.y - reach, 0}, false);
    if (reach > 0 && !(flags_ & kCollidedBelow)) {  // nothing within reach: an ordinary fall
        flags_ = kCollidedNone;
        position = slide(across, {0, motion.y, 0}, false);
    }
    flags_ |= acrossFlags;

    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (position - start) / dt : Vec3{};
    transform().setPosition(position);
    if (PhysicsWorld* physics = physicsOf(*this); physics && physObject()) detail::pushStatic(physics->state(), *physObject());
    return flags_;
}

}  // namespace eng
