#pragma once
// An on-screen button: held from pointer-down to pointer-up, with one-frame pressed and released flags
// that an end-of-frame sequence clears after every per-frame step has seen them.
#include "platform/scene/component.h"
#include "platform/time/sequence.h"
#include "platform/ui/pointer_handler.h"

namespace game {

class ButtonVirtual : public eng::Component, public eng::PointerHandler {
public:
    bool IsPressed = false;
    bool IsPressedVisual = false;  // read by the HUD's press animation
    bool IsPressedDown = false;
    bool IsPressedUp = false;

    void onPointerDown(const eng::PointerEventData&) override;
    void onPointerUp(const eng::PointerEventData&) override;

private:
    eng::Sequence clearDownAtFrameEnd();
    eng::Sequence clearUpAtFrameEnd();
};

}  // namespace game
