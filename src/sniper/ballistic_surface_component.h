#pragma once
// The scene component of a penetrable or deflecting object: its settings are what the flight reads
// when a bullet ray strikes the object's collider.
#include "platform/scene/component.h"
#include "sniper/ballistics/ballistic_surface.h"

namespace game {

class BallisticSurface : public eng::Component, public BallisticSurfaceSettings {};

}  // namespace game
