#pragma once
// The web pages the main menu opens (developer page, store page, privacy policy). Their addresses are
// configuration: the members of assets/settings/pages.json.
#include <string_view>

namespace game {

inline constexpr const char* kPagesFile = "settings/pages.json";

// Opens the address configured under `page` through the platform's URL opener. A missing file or entry
// logs one line; an address the opener refuses is logged by it. Returns whether a page was opened.
bool openConfiguredPage(std::string_view page);

}  // namespace game
