#pragma once
// Markers that choose the hit effect a bullet leaves on an object.
#include "platform/scene/component.h"

namespace game {

class HitTagMetal : public eng::Component {};
class HitTagWood : public eng::Component {};
class HitTagBody : public eng::Component {};

}  // namespace game
