#pragma once
// The mouse cursor as the game wants it. Locked, the cursor is held in the window and hidden, and the
// mouse reports movement only (the "Mouse X" / "Mouse Y" axes keep working at the window's edges); hidden,
// it is not drawn over the window. The window applies both at the start of each frame; headless runs and
// touch screens only keep the state.
namespace eng {

void setCursorLocked(bool locked);
bool cursorLocked();
void setCursorVisible(bool visible);
bool cursorVisible();  // as asked; a locked cursor is not drawn either way

}  // namespace eng
