/*
 * Keeps one shared pointer, null at first, without ever deleting its object.
 */
#include "sniper/rigid_body_access.h"

namespace game {
namespace {
RigidBodyAccess* installed = nullptr;
}

RigidBodyAccess* rigidBodies() { return installed; }
void setRigidBodies(RigidBodyAccess* access) { installed = access; }

}  // namespace game
