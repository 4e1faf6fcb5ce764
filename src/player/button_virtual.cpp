/*
 * Pointer events set all four flags together, then start a sequence that drops the one-frame flag
 * at the end of the frame.
 */
#include "player/button_virtual.h"

namespace game {

void ButtonVirtual::onPointerDown(const eng::PointerEventData&) {
    IsPressed = true;
    IsPressedVisual = true;
    IsPressedDown = true;
    // Cancels a release from the same frame, so the down and up flags are not both set.
    IsPressedUp = false;
    startSequence(clearDownAtFrameEnd());
}

void ButtonVirtual::onPointerUp(const eng::PointerEventData&) {
    IsPressed = false;
    IsPressedVisual = false;
    IsPressedDown = false;
    IsPressedUp = true;
    startSequence(clearUpAtFrameEnd());
}

eng::Sequence ButtonVirtual::clearDownAtFrameEnd() {
    co_await eng::waitEndOfFrame();
    IsPressedDown = false;
}

eng::Sequence ButtonVirtual::clearUpAtFrameEnd() {
    co_await eng::waitEndOfFrame();
    IsPressedUp = false;
}

}  // namespace game
