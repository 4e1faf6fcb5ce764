// The objective pop-up: the level's opening instruction typed on after a leading space, the fade-in 5 s
// into the level, the fade-out 10 s after each showing and the panel hidden 1 s later, and a level with
// no instruction of its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "objective_scene.h"

namespace {

using test::ObjectiveScene;

TEST(ObjectivePopup, TypesTheLiveLevelsInstructionOneLetterPerWaitAfterASpace) {
    ObjectiveScene game;
    game.play(2);
    const std::string instruction = game.popup().Instructions.at(2);
    ASSERT_GT(instruction.size(), 10u);
    EXPECT_EQ(game.popup().Current_Instruction, 2);
    // At 60 frames a second every 0.01 s wait ends on the next frame: one letter a frame.
    for (size_t letters = 1; letters <= 10; ++letters) {
        EXPECT_EQ(game.text(), " " + instruction.substr(0, letters));
        game.run(ObjectiveScene::kFrame);
    }
    game.run(double(instruction.size()) * ObjectiveScene::kFrame);
    EXPECT_EQ(game.text(), " " + instruction);
}

TEST(ObjectivePopup, ShowsFiveSecondsInFadesOutTenSecondsLaterAndHidesASecondAfter) {
    ObjectiveScene game;
    game.play(1);
    EXPECT_FALSE(game.panelShown());
    game.run(4.8);
    EXPECT_FALSE(game.panelShown()) << "too early";
    game.run(0.4);  // 5.2 s
    ASSERT_TRUE(game.panelShown());
    EXPECT_GT(game.panelAlpha(), 0.1f);
    EXPECT_LT(game.panelAlpha(), 0.5f) << "fades in at 1.5 a second";
    game.run(0.6);  // 5.8 s: a full fade takes 2/3 s
    EXPECT_FLOAT_EQ(game.panelAlpha(), 1);
    game.run(9.0);  // 14.8 s
    EXPECT_FLOAT_EQ(game.panelAlpha(), 1);
    game.run(0.4);  // 15.2 s
    EXPECT_LT(game.panelAlpha(), 0.9f);
    EXPECT_GT(game.panelAlpha(), 0.5f);
    EXPECT_TRUE(game.panelShown());
    game.run(0.6);  // 15.8 s
    EXPECT_FLOAT_EQ(game.panelAlpha(), 0);
    EXPECT_TRUE(game.panelShown()) << "hidden only 1 s after the fade-out starts";
    game.run(0.4);  // 16.2 s
    EXPECT_FALSE(game.panelShown());
}

TEST(ObjectivePopup, ALaterMessageDoesNotPutOffTheFirstOnesFadeOut) {
    ObjectiveScene game;
    game.play(0);
    game.run(20);  // past the opening pop-up
    game::showObjective("Find the informant.");
    game.run(4);
    game::showObjective("Follow the van.");
    EXPECT_EQ(game.text(), "Follow the van.");
    game.run(5.8);  // 9.8 s after the first message
    EXPECT_FLOAT_EQ(game.panelAlpha(), 1);
    game.run(1.4);  // 11.2 s: the first message's fade-out and close, although the second showed for 7 s
    EXPECT_FALSE(game.panelShown());
    game.run(2.6);  // 13.8 s: the second's own fade-out and close find the panel already hidden
    EXPECT_FALSE(game.panelShown());
    game.run(1.4);
    EXPECT_FALSE(game.panelShown());
    EXPECT_FLOAT_EQ(game.panelAlpha(), 0);
}

struct MissingInstructionCase {
    const char* label;
    int level;
};
void PrintTo(const MissingInstructionCase& c, std::ostream* os) { *os << c.label; }

class MissingInstruction : public ::testing::TestWithParam<MissingInstructionCase> {};

TEST_P(MissingInstruction, TypesNothingAndLogsOneLine) {
    // Two instructions for three levels.
    ObjectiveScene game(R"(, "Instructions": ["Level one.", "Level two."])");
    eng::LogCapture log;
    game.play(2);
    if (GetParam().level != 2) {
        game.popup().Current_Instruction = GetParam().level;
        game.popup().Show_Objectives();
    }
    game.run(6);
    EXPECT_EQ(game.text(), " ");
    EXPECT_TRUE(game.panelShown()) << "the pop-up still runs its cycle";
    EXPECT_EQ(log.countContaining("no instruction for level " + std::to_string(GetParam().level)), 1);
}

INSTANTIATE_TEST_SUITE_P(ObjectivePopup, MissingInstruction,
                         ::testing::Values(MissingInstructionCase{"level past the list at start", 2},
                                           MissingInstructionCase{"far past the list", 40},
                                           MissingInstructionCase{"negative", -1}));

}  // namespace
