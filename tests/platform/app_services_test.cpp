/*
 * Checks three process-wide services: opening web addresses, the screen's size and density, and
 * the quality level. They are reached through free functions with shared state, so each test puts
 * back what it changes: the URL fixture clears the list of opened addresses and leaves headless
 * mode, and the other tests restore the values they saved. With headless services on, an accepted
 * address can be read back from that list, while refusals show up in the captured log.
 */
#include "platform/core/app_services.h"

#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct UrlCase {
    std::string url;
    bool accepted;
};
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.url << "\" " << (c.accepted ? "accepted" : "refused"); }

class OpenUrl : public testing::TestWithParam<UrlCase> {
protected:
    void SetUp() override {
        eng::setHeadlessServices(true);
        eng::clearOpenedURLs();
    }
    void TearDown() override {
        eng::clearOpenedURLs();
        eng::setHeadlessServices(false);
    }
    // A member, so it is already capturing when SetUp runs; the setup calls must therefore log
    // nothing, or the one-line check fails.
    eng::LogCapture capture;
};

TEST_P(OpenUrl, AcceptsOnlyWebAddresses) {
    const auto& [url, accepted] = GetParam();
    EXPECT_EQ(eng::openURL(url), accepted);
    // Accepted or refused, a call logs exactly one line. This has to be an ASSERT because the code
    // below reads lines()[0].
    ASSERT_EQ(capture.lines().size(), 1u);
    if (accepted) {
        // The address is recorded exactly as passed, including the case of its scheme.
        EXPECT_EQ(eng::openedURLs(), std::vector<std::string>{url});
        EXPECT_EQ(capture.lines()[0].level, eng::LogLevel::Info);
    } else {
        EXPECT_TRUE(eng::openedURLs().empty());
        EXPECT_EQ(capture.lines()[0].text, "Refused to open URL: " + url);
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, OpenUrl,
                         testing::Values(UrlCase{"http://example.com", true},
                                         UrlCase{"HTTPS://Example.com/store?id=metro&x=1#top", true},
                                         UrlCase{"hTTp://localhost:8080/privacy", true},
                                         UrlCase{"https://user@example.com/a", true},
                                         UrlCase{"https://[::1]:443/", true},
                                         UrlCase{"ftp://example.com", false},
                                         UrlCase{"file:///etc/passwd", false},
                                         UrlCase{"javascript:alert(1)", false},
                                         UrlCase{"", false},
                                         UrlCase{"http://", false},
                                         UrlCase{"https:///path", false},
                                         UrlCase{"https://:443/", false},
                                         UrlCase{"http:example.com", false},
                                         UrlCase{"http:// example.com", false},
                                         UrlCase{"http://example.com/a b", false},
                                         UrlCase{"http://example.com/\n", false},
                                         UrlCase{"http://example.com/\x7f", false},
                                         UrlCase{" http://example.com", false},
                                         UrlCase{"httpx://example.com", false}));

TEST(Screen, BackendSetsTheSizeAndBadSizesAreRefused) {
    const eng::ScreenInfo saved = eng::screen();
    eng::LogCapture capture;
    eng::setScreenSize(1920, 1080);
    eng::setScreenDpi(420.0f);
    // One bad dimension refuses the whole call: neither the 600 here nor the 800 below may reach
    // the stored size. With the negative density that makes three refusals.
    eng::setScreenSize(0, 600);
    eng::setScreenSize(800, -1);
    eng::setScreenDpi(-1.0f);
    const eng::ScreenInfo now = eng::screen();
    EXPECT_EQ(now.width, 1920);
    EXPECT_EQ(now.height, 1080);
    EXPECT_FLOAT_EQ(now.dpi, 420.0f);
    EXPECT_EQ(capture.countContaining("Refused screen"), 3);
    eng::setScreenSize(saved.width, saved.height);
    eng::setScreenDpi(saved.dpi);
}

// Setting a level and naming one both clamp to 0..2, so -3 gives "Low" and 7 gives "High" whether
// the number goes through the stored level or straight to the name lookup.
TEST(Quality, LevelsAreClampedAndNamed) {
    const int saved = eng::qualityLevel();
    const std::pair<int, const char*> cases[] = {{-3, "Low"}, {0, "Low"}, {1, "Medium"}, {2, "High"}, {7, "High"}};
    for (const auto& [requested, name] : cases) {
        eng::setQualityLevel(requested);
        EXPECT_EQ(eng::qualityLevelName(eng::qualityLevel()), name) << requested;
        EXPECT_EQ(eng::qualityLevelName(requested), name) << requested;
    }
    eng::setQualityLevel(saved);
}

}  // namespace
