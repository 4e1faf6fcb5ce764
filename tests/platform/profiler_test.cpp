// Profiler scopes: per-frame totals and the off switch.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/profiler.h"

namespace {

class Profiler : public ::testing::Test {
protected:
    void SetUp() override { eng::profiler::reset(); }
    void TearDown() override {
        eng::profiler::setEnabled(false);
        eng::profiler::reset();
    }
};

void innerWork() { PROFILE_SCOPE("Inner"); }

TEST_F(Profiler, ScopesAddUpPerFrameInOrderOfFirstUse) {
    eng::profiler::setEnabled(true);
    {
        PROFILE_SCOPE("Outer");
        innerWork();
        innerWork();
    }
    eng::profiler::endFrame();
    const auto& r = eng::profiler::frameResults();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(std::string(r[1].name), "Outer");  // it closes last, so it is added last
    EXPECT_EQ(r[1].calls, 1u);
    EXPECT_EQ(std::string(r[0].name), "Inner");
    EXPECT_EQ(r[0].calls, 2u);
    EXPECT_LE(r[0].milliseconds, r[1].milliseconds);  // nested time lies inside the parent's

    eng::profiler::endFrame();  // a frame without scopes reports nothing
    EXPECT_TRUE(eng::profiler::frameResults().empty());
}

TEST_F(Profiler, OffRecordsNothing) {
    {
        PROFILE_SCOPE("Ignored");
    }
    eng::profiler::endFrame();
    EXPECT_TRUE(eng::profiler::frameResults().empty());
}

}  // namespace
