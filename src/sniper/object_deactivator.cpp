#include "sniper/object_deactivator.h"

#include "platform/scene/object.h"
#include "sniper/rigid_body_access.h"

namespace game {

void ObjectDeactivator::onEnable() { invoke("Deactivate", m_time); }

void ObjectDeactivator::Deactivate() {
    transform().setParent(nullptr);
    gameObject().setActive(false);
}

void ObjectDeactivator::onDisable() {
    cancelInvoke("Deactivate");
    // Switching the component off hides the object too; an object already being hidden is left alone.
    if (gameObject().activeInHierarchy()) gameObject().setActive(false);
    if (RigidBodyAccess* bodies = rigidBodies()) bodies->stop(gameObject());
}

}  // namespace game
