// Level selection: which buttons are unlocked and highlighted and which briefing and reward show, from
// the stored progress, the test-mode unlock and taps.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "flow/game_manager.h"
#include "flow/level_selection_manager.h"
#include "flow/menu_highlight.h"
#include "menu_test_world.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/ui/widgets.h"

namespace {

// Indexes run from 0 to 11, while the button names count from one: "Level3" is index 2.
constexpr int kLevels = 12;

// Lists of level indexes in ascending order, because state() scans from 0 upwards and the vectors
// are compared element by element.
struct ScreenState {
    std::vector<int> unlocked;     // interactable, lock overlay hidden
    std::vector<int> highlighted;
    std::vector<int> shown;        // briefing and reward visible
};

struct LevelCase {
    const char* name;
    int completed;  // stored progress counter; -1000 leaves it unwritten
    int selected;   // stored SelectedLevel
    // Expected LevelSelectionManager::levelno once the screen has started.
    int levelno;
    ScreenState state;
    int warnings;   // out-of-range indexes, one line each
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> upTo(int last) {
    std::vector<int> v;
    for (int k = 0; k <= last; ++k) v.push_back(k);
    return v;
}

class MenuLevelSelection : public ::testing::Test {
protected:
    game::LevelSelectionManager& manager() const { return *game.find<game::LevelSelectionManager>(); }
    eng::GameObject& button(int k) const { return *manager().rootObject[static_cast<size_t>(k)]; }
    bool shown(const std::vector<eng::Ref<eng::Text>>& texts, int k) const {
        return texts[static_cast<size_t>(k)]->gameObject().activeSelf();
    }
    // Reads the screen back from its widgets, not from the manager's own counters, so a test sees
    // what the player would see.
    ScreenState state() const {
        ScreenState s;
        for (int k = 0; k < kLevels; ++k) {
            // Child 0 of a level button is its lock overlay. Both signs must agree before a level
            // counts as unlocked.
            const bool open = button(k).getComponent<eng::Button>()->interactable &&
                              !button(k).transform().child(0)->gameObject().activeSelf();
            if (open) s.unlocked.push_back(k);
            if (game::isHighlighted(&button(k))) s.highlighted.push_back(k);
            const bool briefing = shown(manager().MissionBriefing, k);
            EXPECT_EQ(briefing, shown(manager().CoinsRewards, k)) << "level " << k;
            if (briefing) s.shown.push_back(k);
        }
        return s;
    }
    void expectState(const ScreenState& expected) const {
        const ScreenState s = state();
        EXPECT_EQ(s.unlocked, expected.unlocked);
        EXPECT_EQ(s.highlighted, expected.highlighted);
        EXPECT_EQ(s.shown, expected.shown);
    }
    void open() {
        ASSERT_TRUE(game.scenes.loadScene(4));
        game.frame();
    }

    test::MenuWorld game;
};

class MenuLevelStates : public MenuLevelSelection, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MenuLevelStates, StoredProgressDecidesLocksHighlightAndDetails) {
    const LevelCase& c = GetParam();
    // Preferences are written before open(), since the screen works out its locks and highlight as
    // it starts. Skipping the write leaves the key absent, as on a first launch.
    if (c.completed != -1000) eng::prefs().setInt("CompletedLevel", c.completed);
    eng::prefs().setInt("SelectedLevel", c.selected);
    eng::LogCapture log;
    open();
    expectState(c.state);
    EXPECT_EQ(game::LevelSelectionManager::levelno, c.levelno);
    EXPECT_EQ(log.countContaining("is outside the levels"), c.warnings);
    EXPECT_EQ(eng::prefs().getInt("CompletedLevel"), c.completed == -1000 ? 0 : c.completed);  // never written back
}

// With the counter at 0 the stored choice moves only the highlight: choice 3 highlights 3, while
// level 0 alone is unlocked and shown. With counter 4 the stored choice 2 is ignored and 4 is
// highlighted. Values past the end are clamped with one warning, so counter 15 acts as 11 and
// choice 99 highlights 11. Counter -4 still unlocks level 0 but highlights and shows nothing. The
// generator uses the index because GoogleTest names allow no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Progress, MenuLevelStates,
    ::testing::Values(LevelCase{"fresh install", -1000, 0, 0, {{0}, {0}, {0}}, 0},
                      LevelCase{"fresh counter, stored choice 3", 0, 3, 0, {{0}, {3}, {0}}, 0},
                      LevelCase{"counter 4", 4, 2, 4, {upTo(4), {4}, {4}}, 0},
                      LevelCase{"counter 11, the last level", 11, 0, 11, {upTo(11), {11}, {11}}, 0},
                      LevelCase{"counter past the last level", 15, 0, 11, {upTo(11), {11}, {11}}, 1},
                      LevelCase{"negative counter", -4, 0, 0, {{0}, {}, {}}, 1},
                      LevelCase{"fresh counter, choice past the last", 0, 99, 0, {{0}, {11}, {0}}, 1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Two values part ways here: the tap and NextButton set the selected level to 2, while the
// completed counter stays at 4.
TEST_F(MenuLevelSelection, TappedLevelIsHighlightedAloneButNextPlaysTheProgressCounter) {
    eng::prefs().setInt("CompletedLevel", 4);
    open();
    ASSERT_TRUE(game.tap("Level3"));
    expectState({upTo(4), {2}, {2}});
    EXPECT_EQ(game::LevelSelectionManager::GALevelno, 2);
    ASSERT_TRUE(game.tap("NextButton"));
    EXPECT_EQ(game::GameManager::instance().getSelectedLevel(), 2);
    EXPECT_EQ(game::GameManager::instance().getLevelCompleted(), 4);  // what the gameplay scene plays
}

TEST_F(MenuLevelSelection, LockedLevelIgnoresTaps) {
    open();
    // The tap reports true even though the level is locked, so the unchanged state is the real
    // check.
    ASSERT_TRUE(game.tap("Level6"));
    expectState({{0}, {0}, {0}});
}

TEST_F(MenuLevelSelection, TestModeUnlocksUpToItsLevelAndStoresTheProgress) {
    // open() would not do here: it runs the first frame at once, and the start code would read the
    // manager before these fields are set.
    ASSERT_TRUE(game.scenes.loadScene(4));  // settings before the first frame's start
    manager().isTestMode = true;
    manager().unlockLevel = 7;
    game.frame();
    EXPECT_EQ(game::GameManager::instance().getLevelCompleted(), 7);
    expectState({upTo(7), {7}, {7}});
}

TEST_F(MenuLevelSelection, PanelOfTheChosenModeIsShown) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Set before the load, as the panel is chosen when the screen opens. find() returns null
        // for the panel that is hidden.
        game::ModeSelectionManager::modeno = mode;
        open();
        EXPECT_EQ(game.world.find("CityLevels") != nullptr, mode == 0);
        EXPECT_EQ(game.world.find("SniperLevels") != nullptr, mode == 1);
    }
}

}  // namespace
