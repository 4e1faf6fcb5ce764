/*
 * Combines the platform's compile-time constant with a request flag that starts false.
 */
#include "platform/core/touch_screen.h"

namespace eng {
namespace {
bool gRequested = false;
}  // namespace

bool touchScreen() { return kTouchPlatform || gRequested; }

void setTouchScreenRequested(bool requested) { gRequested = requested; }

}  // namespace eng
