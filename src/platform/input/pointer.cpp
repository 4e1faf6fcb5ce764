/*
 * Holds one shared tap handler and forwards object names to it; a true result means the handler
 * was called, not that it found the object.
 */
#include "platform/input/pointer.h"

#include <string>

#include "platform/core/log.h"

namespace eng {
namespace {
// Function-local, so it is constructed on first use, even during static initialisation.
UiTapHandler& tapHandler() {
    static UiTapHandler handler;
    return handler;
}
}  // namespace

void setUiTapHandler(UiTapHandler handler) { tapHandler() = std::move(handler); }

bool tapUiObject(std::string_view objectName) {
    if (!tapHandler()) {
        log::warning("No UI tap handler is registered; tap on \"" + std::string(objectName) + "\" skipped");
        return false;
    }
    tapHandler()(objectName);
    return true;
}

}  // namespace eng
