#pragma once
// What the hit effects need from the physics engine's rigid bodies. The physics scene installs an
// implementation; until then no object counts as having a body and nothing is pushed.
#include "platform/math/vec.h"

namespace eng {
class GameObject;
}

namespace game {

class RigidBodyAccess {
public:
    virtual ~RigidBodyAccess() = default;
    virtual bool hasBody(const eng::GameObject& object) const = 0;
    // An impulse at the body's centre; kinematic bodies are left alone.
    virtual void addImpulse(eng::GameObject& object, eng::Vec3 impulse) = 0;
    // Zeroes the body's velocity and angular velocity.
    virtual void stop(eng::GameObject& object) = 0;
};

// Null until the physics scene installs one.
RigidBodyAccess* rigidBodies();
void setRigidBodies(RigidBodyAccess* access);

}  // namespace game
