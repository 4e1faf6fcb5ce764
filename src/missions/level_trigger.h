#pragma once
// LevelTrigger: one link of a level's trigger chain. When the player walks in, the screen fades to black
// and back, the talking character at the point leaves, the next instruction is shown and the next point
// of the chain appears in place of this one.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"
#include "platform/ui/graphic.h"

namespace game {

class LevelTrigger : public eng::Component {
public:
    std::string instruction;              // shown in the pop-up after the fade
    eng::Ref<eng::GameObject> nextPoint;  // the next trigger of the chain
    eng::Ref<eng::GameObject> targetGirl;
    eng::Ref<eng::Image> image;           // full-screen fade image

    static constexpr float kWaitBeforeFade = 1;
    static constexpr float kFadeToBlackSeconds = 3;
    static constexpr float kFadeBackSeconds = 2;
    static constexpr float kWaitBeforeNextPoint = 1;

    void onTriggerEnter(eng::Collider& other) override;

private:
    eng::Sequence advance();
};

}  // namespace game
