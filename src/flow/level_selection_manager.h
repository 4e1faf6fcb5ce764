#pragma once
// LevelSelectionManager: the level screen (build index 4). Levels up to the progress counter are
// unlocked; the current one is highlighted with its briefing and reward shown. Next stores the tapped
// level as the selected one, but the gameplay scene plays the level at the progress counter.
#include <vector>

#include "flow/debug_module.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

namespace game {

class LevelSelectionManager : public eng::Component {
public:
    static inline eng::Ref<LevelSelectionManager> instance;
    static inline int levelno = 0;    // what Next stores as the selected level
    static inline int GALevelno = 0;  // the level last tapped

    eng::Asset<DebugModule> debugModule;
    // One button per level; its first child is the lock overlay. Level 0 is unlocked in the scene.
    std::vector<eng::Ref<eng::GameObject>> rootObject;
    bool isTestMode = false;
    int unlockLevel = 0;
    std::vector<eng::Ref<eng::GameObject>> Levels;  // one panel per mode
    std::vector<eng::Ref<eng::Text>> CoinsRewards;
    std::vector<eng::Ref<eng::Text>> MissionBriefing;
    eng::Ref<eng::Text> coin;
    int Counteroflevel = 0;

    void start() override;

    void SelectedLevelNo(int index);
    void UnlockLevel(int index);
    void Next();
    void Back();
    void UIButtonClick();

private:
    int levelInRange(int index, const char* what) const;
    void showDetails(int level, bool shown) const;
    void showCoins() const;
    void debugLine(const std::string& line) const;
};

inline constexpr int kGameplayBuildIndex = 5;

}  // namespace game
