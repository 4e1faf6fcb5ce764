#pragma once
// UIMenssengerTrigger: a zone that shows its message in the shared message panel while the player is
// inside it. Zones share one panel, so with two overlapping zones the last enter or exit wins.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

namespace eng {
class BoxCollider;
class Collider;
}  // namespace eng

namespace game {

class UIMenssengerTrigger : public eng::Component {
public:
    eng::Ref<eng::GameObject> TextPanel;  // the active object named MessageFieldName, found at start
    eng::Ref<eng::Text> TextTarget;       // the first text inside TextPanel
    std::string TextToShow;
    std::string PlayerTag = "Player";
    std::string MessageFieldName = "MenssagesPanel";
    eng::Ref<eng::BoxCollider> boxcollider;  // the zone's volume (drawn by editors only)

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    void ShowMenssage();
    void HideMenssage();
};

}  // namespace game
