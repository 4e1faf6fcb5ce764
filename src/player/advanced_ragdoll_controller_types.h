#pragma once

namespace game {
// The player's ragdoll controller and its bone records.
void registerRagdollTypes();
}  // namespace game
