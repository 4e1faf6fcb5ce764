/*
 * Finds the object under a pointer by casting the main camera's ray into the physics world.
 */
#include "platform/ui/world_pick.h"

#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/project_settings.h"

namespace eng {

GameObject* pickCollider(const World& world, Vec2 screenPoint, bool hitTriggers) {
    const PhysicsWorld* physics = PhysicsWorld::of(&world);
    const Camera* camera = Camera::main();
    if (!physics || !camera) return nullptr;
    uint32_t layers = static_cast<uint32_t>(camera->cullingMask);
    // A negative index means there is no such layer, and shifting by it would be undefined.
    if (const int ignored = layerFromName("Ignore Raycast"); ignored >= 0) layers &= ~(1u << ignored);
    float length = 0;
    // Also fills `length`, which limits the cast below, so this has to run first.
    const Ray ray = camera->screenPointToRay(screenPoint, &length);
    RaycastHit hit;
    const auto triggers = hitTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
    return physics->raycast(ray.origin, ray.direction, hit, length, layers, triggers) ? hit.gameObject : nullptr;
}

}  // namespace eng
