/*
 * Registers the game's types before running tests, whose scenes name them.
 */
#include "game_types.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    game::registerGameTypes();
    return RUN_ALL_TESTS();
}
