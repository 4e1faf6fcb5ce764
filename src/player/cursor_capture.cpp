#include "player/cursor_capture.h"

namespace game {

void setCursorCaptured(bool /*captured*/) {}

}  // namespace game
