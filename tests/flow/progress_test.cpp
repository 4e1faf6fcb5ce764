// Progress entries in the preference store: keys, defaults, the counter rule and the write log lines.
#include <gtest/gtest.h>

#include "../platform/temp_folder.h"
#include "flow/debug_module.h"
#include "flow/game_manager.h"
#include "flow/user_data.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace {

// Exercises the progress calls of GameManager and UserData against a preference store in a
// temporary folder. Values go in through the manager and are read back by key, or the other way
// round, which pins both the rules and the key names. The manager is a process-wide instance, so
// the fixture reopens the store around each of its tests to keep them apart. The last test needs
// no store and checks the switch of DebugModule alone.
class Progress : public ::testing::Test {
protected:
    void SetUp() override { eng::prefs().open(folder.path().string()); }
    void TearDown() override { eng::prefs().open(folder.path().string()); }  // drop what this test wrote
    test::TempFolder folder;
    game::GameManager& gm = game::GameManager::instance();
};

TEST_F(Progress, FreshInstallReadsDefaults) {
    // The enum is walked by number, so a failure prints the number of the member.
    for (int member = 0; member <= 9; ++member)
        EXPECT_EQ(game::UserData::_Instance().getData(static_cast<game::GameEnums>(member)), 0) << member;
    EXPECT_TRUE(gm.soundState());
    EXPECT_FLOAT_EQ(eng::prefs().getFloat("MusicVolume", 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(eng::prefs().getFloat("SoundVolume", 0.7f), 0.7f);
}

TEST_F(Progress, CompletedLevelNeverDecreasesAndStaysAtEleven) {
    struct Case {
        int stored, argument, expected;
        bool writes;
    };
    // A lower argument is dropped without a write (5 and 3 stay 5), while an equal one is written
    // again. From a stored 11 each call writes 11, even for 0, yet 10 jumps straight to 15 because
    // the stop looks at the stored value and not at the argument.
    const Case cases[] = {
        {5, 3, 5, false}, {2, 3, 3, true},   {11, 12, 11, true}, {11, 0, 11, true},
        {10, 15, 15, true}, {3, 3, 3, true}, {0, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", argument " << c.argument);
        eng::prefs().setInt("CompletedLevel", c.stored);
        // Created after the direct setInt(), so it sees only what setCompleteLevel() logs: two
        // lines for a write, none for a dropped call.
        eng::LogCapture capture;
        gm.setCompleteLevel(c.argument);
        EXPECT_EQ(gm.getLevelCompleted(), c.expected);
        EXPECT_EQ(gm.unlockedLevels(), gm.getLevelCompleted());
        EXPECT_EQ(capture.lines().size(), c.writes ? 2u : 0u);
    }
}

TEST_F(Progress, UnlocksIgnoreIndexesAboveThreeAndCoinsMayGoNegative) {
    gm.UnlockGun(2);
    gm.UnlockGun(4);
    EXPECT_EQ(gm.getUnlockCharacter(), 2);
    gm.UnlockGun(3);
    EXPECT_EQ(gm.getUnlockCharacter(), 3);
    // There is no lower bound: a negative index is stored as it is.
    gm.UnlockBullet(-1);
    EXPECT_EQ(gm.getUnlockBullet(), -1);
    gm.setCoin(30);
    gm.addCoin(-50);
    EXPECT_EQ(gm.getCoin(), -20);
    EXPECT_EQ(eng::prefs().getInt("coins"), -20);  // the key is the member name, lower-case
}

TEST_F(Progress, EveryWriteLogsValueThenKey) {
    eng::LogCapture capture;
    gm.SetLifes(3);
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].text, "checking value= 3");
    EXPECT_EQ(capture.lines()[1].text, "checking enums= Lifes");
    gm.selectedLevel(4);
    EXPECT_EQ(eng::prefs().getInt("SelectedLevel"), 4);  // shared with the literal key
    eng::prefs().setInt("SelectedLevel", 7);
    EXPECT_EQ(gm.getSelectedLevel(), 7);
}

TEST(DebugModuleLog, PrefixesOnlyWhenSwitchedOn) {
    eng::LogCapture capture;
    game::DebugModule debug;
    debug.showlog("hidden");
    debug.isshowlog = true;
    debug.showlog("Play pressed");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, "DebugModuleActivated==>Play pressed");
}

}  // namespace
