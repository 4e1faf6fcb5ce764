#pragma once
// Runs a fixed number of frames with no window: the frame time is fixed, input comes from a script,
// and a trace of every frame can be written. Exit status 0, or 1 when the script, the trace file or
// the scene cannot be used.
#include "platform/app/options.h"

namespace eng {

int runHeadless(const AppOptions& options);

}  // namespace eng
