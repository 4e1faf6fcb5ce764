/*
 * Passes components' diagnostic lines to the info log while isshowlog is set.
 */
#include "flow/debug_module.h"

#include <string>

#include "platform/core/log.h"

namespace game {

void DebugModule::showlog(std::string_view log) const {
    if (isshowlog) eng::log::info("DebugModuleActivated==>" + std::string(log));
}

}  // namespace game
