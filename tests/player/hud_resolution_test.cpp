// The reduced 3D resolution: which first-run resolution is divided, the division itself and its guard,
// the diagnostic line, and the render resolution it sets (the UI is left at the screen's).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "hud_scene.h"
#include "platform/core/log.h"
#include "platform/render/render_resolution.h"
#include "player/pixel_quality_scale.h"

namespace {

using game::kStoredHeightKey;
using game::kStoredWidthKey;

struct StoreCase {
    const char* name;
    int storedWidth, storedHeight;  // 0: key absent
    int expectWidth, expectHeight;  // what is divided and left in the store
};
// The test library finds this overload by argument-dependent lookup, so it has to stay in the
// namespace of StoreCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class FirstRunResolution : public testing::TestWithParam<StoreCase> {};

TEST_P(FirstRunResolution, KeptOnlyWhenBothKeysExistAndTheShapeMatchesTheScreen) {
    const StoreCase& c = GetParam();
    test::HudScene scene;  // screen 1280 x 720, fresh store
    // A zero skips the write, which leaves the key truly absent instead of stored as 0.
    if (c.storedWidth) eng::prefs().setInt(kStoredWidthKey, c.storedWidth);
    if (c.storedHeight) eng::prefs().setInt(kStoredHeightKey, c.storedHeight);
    const game::ScreenResolution r = game::storedScreenResolution({1280, 720});
    EXPECT_EQ(r.width, c.expectWidth);
    EXPECT_EQ(r.height, c.expectHeight);
    // The call also writes its answer back. After a fallback both keys hold the screen's size,
    // even where only one existed before.
    EXPECT_EQ(eng::prefs().getInt(kStoredWidthKey), c.expectWidth);
    EXPECT_EQ(eng::prefs().getInt(kStoredHeightKey), c.expectHeight);
}

// The 1280 x 720 screen is 16:9, and so is 1920 x 1080, which is kept although it is larger. 1600
// x 1200 is 4:3 and 720 x 1280 is upright, so both are replaced. The names become part of the test
// names and must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    StoredPairs, FirstRunResolution,
    testing::Values(StoreCase{"FreshStore", 0, 0, 1280, 720},
                    StoreCase{"SameShapeKept", 1920, 1080, 1920, 1080},
                    StoreCase{"OnlyWidth", 1920, 0, 1280, 720},
                    StoreCase{"OnlyHeight", 0, 1080, 1280, 720},
                    StoreCase{"PortraitFirstRun", 720, 1280, 1280, 720},
                    StoreCase{"OtherAspect", 1600, 1200, 1280, 720},
                    StoreCase{"NonsenseSizes", -5, 720, 1280, 720}),
    [](const auto& info) { return std::string(info.param.name); });

// Fractions are cut, not rounded: 1280 / 3 = 426.67 gives 426. At 5000 both quotients are below
// one (1280 / 5000 = 0.256) and are raised to 1, so the image keeps at least one pixel.
TEST(ReducedResolution, DividesAndTruncatesAndNeverReachesZero) {
    struct {
        float quality;
        int w, h;
    } const cases[] = {{1, 1280, 720}, {2, 640, 360}, {3, 426, 240}, {1.5f, 853, 480}, {5000, 1, 1}};
    for (const auto& c : cases) {
        const game::ScreenResolution r = game::reducedResolution({1280, 720}, c.quality);
        EXPECT_EQ(r.width, c.w) << c.quality;
        EXPECT_EQ(r.height, c.h) << c.quality;
    }
}

class PixelQuality : public testing::Test {
protected:
    // The render resolution is global and outlives the scene, so it is cleared here even when a
    // check has failed.
    ~PixelQuality() override { eng::clearRenderResolution(); }
    game::PixelQualityScale& add(float quality) {
        auto* q = scene.canvas->addComponent<game::PixelQualityScale>();
        // The quality is set after the component is added but before the first frame, in time for
        // its start step to read it.
        q->ResolutionQuality = quality;
        return *q;
    }
    test::HudScene scene;
};

TEST_F(PixelQuality, StartDividesTheStoredResolutionForThe3DImageOnly) {
    eng::LogCapture log;
    eng::prefs().setInt(kStoredWidthKey, 1920);
    eng::prefs().setInt(kStoredHeightKey, 1080);
    game::PixelQualityScale& q = add(2);
    scene.frame();
    // This field keeps the undivided size. The division by 2 shows only in the render resolution,
    // 960 x 540.
    EXPECT_EQ(q.start_current_resolution.width, 1920);
    EXPECT_EQ(eng::renderResolution().width, 960);
    EXPECT_EQ(eng::renderResolution().height, 540);
    EXPECT_EQ(eng::screen().width, 1280) << "the screen (and so the UI) keeps its resolution";
    // The expected text has no space between the first number and the second label, and the match
    // depends on that.
    EXPECT_TRUE(log.contains("Resolution: Width: 960Height: 540"));
}

TEST_F(PixelQuality, QualityOfZeroOrBelowCountsAsOneWithOneWarning) {
    for (const float bad : {0.0f, -2.0f}) {
        eng::LogCapture log;
        game::PixelQualityScale& q = add(bad);
        scene.frame();
        // The start step has already met the bad quality in the frame above. This second use must
        // not warn again, hence the count of one.
        q.SetRenderResolutionQuality(800, 600);
        EXPECT_EQ(eng::renderResolution().width, 800) << bad;
        EXPECT_EQ(eng::renderResolution().height, 600) << bad;
        EXPECT_EQ(log.count(eng::LogLevel::Warning), 1) << bad;
        // The scene lasts for both passes, so the component is removed before the next pass adds
        // its own.
        scene.world.destroyNow(q);
    }
}

}  // namespace
