#pragma once
// Holding the mouse cursor inside the window while the mouse turns the camera (keyboard-and-mouse mode).
//
// Seam: the window layer has no cursor-capture call yet, so this does nothing, silently. When the window
// layer gains one (relative mouse mode), call it from here; the callers already ask at the right times.
namespace game {

void setCursorCaptured(bool captured);

}  // namespace game
