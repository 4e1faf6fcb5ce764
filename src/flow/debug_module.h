#pragma once
// The switch that decides whether menu, music and sniper components write their diagnostic lines.
#include <string_view>

namespace game {

struct DebugModule {
    bool isshowlog = false;
    // Logs "DebugModuleActivated==>" followed directly by `log` when isshowlog is set.
    void showlog(std::string_view log) const;
};

}  // namespace game
