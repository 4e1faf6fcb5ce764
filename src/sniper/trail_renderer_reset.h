#pragma once
// Clears the trail of a pooled tracer when it is hidden, so a reused tracer does not draw a streak
// from where it last flew. The renderer has no trails yet: until it does there is nothing to clear,
// and the component only marks the tracers that will need it.
#include "platform/scene/component.h"

namespace game {

class TrailRendererReset : public eng::Component {};

}  // namespace game
