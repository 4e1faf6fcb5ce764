#pragma once
// CutSceneScript: turns the cut-scene camera on its own object toward `lookAtTarget` when the cut-scene's
// timeline calls `OnTimeLine`.
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace game {

class CutSceneScript : public eng::Component {
public:
    eng::Ref<eng::GameObject> lookAtTarget;

    void OnTimeLine();
};

}  // namespace game
