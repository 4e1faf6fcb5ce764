#pragma once
// Runs the game in a desktop window: frames follow the real clock (capped, so a stall does not turn into a
// burst of physics steps), input comes from the window, F11 toggles fullscreen, and closing the window quits.
#include "platform/app/options.h"

namespace eng {

int runWindowed(const AppOptions& options);

}  // namespace eng
