#pragma once
// METRO_LevelInfo: one open-world mission level as laid out in the city scene. The position in the
// controller's list is the level's number.
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace game {

struct METRO_LevelInfo {
    eng::Ref<eng::GameObject> Level;           // root of the level's triggers, objectives, enemies and props
    eng::Ref<eng::GameObject> endPoint;        // carries the end trigger; hidden until the targets are met
    int missionTargets = 0;                    // counted destructions that complete the level
    eng::Ref<eng::GameObject> PlayerPosition;  // the player's start: its world position and rotation
};

}  // namespace game
