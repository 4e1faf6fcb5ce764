/*
 * Stores two independent flags; locking leaves the visible flag alone, so unlocking brings back
 * what was asked.
 */
#include "platform/core/cursor.h"

namespace eng {
namespace {
bool gLocked = false;
bool gVisible = true;
}  // namespace

void setCursorLocked(bool locked) { gLocked = locked; }
bool cursorLocked() { return gLocked; }
void setCursorVisible(bool visible) { gVisible = visible; }
bool cursorVisible() { return gVisible; }

}  // namespace eng
