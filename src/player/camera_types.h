#pragma once

namespace game {
// Registers the camera rig (CamPivotController) with its settings and its callable operations.
void registerCameraTypes();
}  // namespace game
