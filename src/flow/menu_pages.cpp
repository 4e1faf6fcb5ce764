/*
 * Looks up a page name in the settings file, read again on each call, and hands the address to the
 * URL opener.
 */
#include "flow/menu_pages.h"

#include <string>

#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/scene/load_context.h"

namespace game {

bool openConfiguredPage(std::string_view page) {
    const auto doc = eng::DataDocument::load(kPagesFile);  // logs its own line when unusable
    if (!doc) return false;
    // A root that is not an object counts as a missing entry, so find() is not called on it.
    const auto entry = doc->root().isObject() ? doc->root().find(page) : std::nullopt;
    if (!entry || !entry->isString()) {
        eng::log::warning(std::string(kPagesFile) + ": no address for \"" + std::string(page) + "\"; nothing opened");
        return false;
    }
    return eng::openURL(entry->asString());
}

}  // namespace game
