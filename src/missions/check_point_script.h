#pragma once
// CheckPointScript: a checkpoint of a chain the player follows by car. A car driving in hides this
// checkpoint's marker and shows the next one.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace game {

class CheckPointScript : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> triger;  // [0] this checkpoint's marker, [1] the next one

    void onValidate() override;
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
