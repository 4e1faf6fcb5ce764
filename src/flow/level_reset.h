#pragma once
// LevelReset: a UI element that reopens the current scene (by its name) when clicked.
#include "platform/scene/component.h"
#include "platform/ui/pointer_handler.h"

namespace game {

class LevelReset : public eng::Component, public eng::PointerHandler {
public:
    void onPointerClick(const eng::PointerEventData&) override;
};

}  // namespace game
