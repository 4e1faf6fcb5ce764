#pragma once
// CharacterController: an upright capsule moved by displacements with collide-and-slide rather than by
// forces. It climbs slopes up to `slopeLimit` and ledges up to `stepOffset`, keeps `skinWidth` clear of
// what it touches, and reports what it hit (collision flags), whether it stands on ground, and the
// velocity of its last move. It counts as a moving collider for triggers; bodies it walks into are solid.
#include <cstdint>

#include "platform/physics/collider.h"

namespace eng {

enum CollisionFlags : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

class CharacterController : public Collider {
public:
    // Moves by `motion` (metres, world axes), sliding along what it meets; returns the collision flags.
    uint32_t move(const Vec3& motion);

    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    uint32_t collisionFlags() const { return flags_; }
    const Vec3& velocity() const { return velocity_; }

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }  // end to end, caps included
    void setHeight(float height);
    float slopeLimit() const { return slopeLimit_; }  // degrees
    void setSlopeLimit(float degrees);
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float metres);
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float metres);

private:
    friend void registerPhysicsTypes();
    void clampSettings() override;
    // One collide-and-slide pass from `position`, across or vertical; adds what it hit to flags_.
    Vec3 slide(Vec3 position, Vec3 motion, bool across);
    bool sweep(const Vec3& position, const Vec3& direction, float distance, RaycastHit& hit);
    Vec3 surfaceUnder(const RaycastHit& contact) const;
    Vec3 capsuleBase() const;  // world centre of the capsule relative to the object's position

    float radius_ = 0.5f;
    float height_ = 2;
    float slopeLimit_ = 45;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    uint32_t flags_ = kCollidedNone;
    Vec3 velocity_;
};

}  // namespace eng
