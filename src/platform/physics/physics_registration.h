#pragma once
// Registers the physics component types (Rigidbody, BoxCollider, ...) and their settings with the engine.
namespace eng {
void registerPhysicsTypes();
}
