/*
 * Writes one line at each of three levels while a LogCapture is alive, then checks the captured
 * count, text and levels.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

TEST(Log, LinesArePlainTextWithLevels) {
    eng::LogCapture capture;
    eng::log::info("checking value= 3");
    eng::log::warning("careful");
    eng::log::error("broken");
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0].text, "checking value= 3");
    EXPECT_EQ(capture.lines()[1].level, eng::LogLevel::Warning);
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1);
}
