/*
 * Checks how strongly drag slows a bullet and how the table of fits behind it is read. A fit gives
 * a and m for a band of speeds in feet per second, and the retardation is a * v^m divided by the
 * ballistic coefficient. Two table-driven suites cover the bands and the inputs that must give no
 * drag; the remaining tests cover the metric drag vector, the shipped file and bad rows.
 * GetRetardation takes no table as an argument, so the fits have to be set up before it is called.
 */
#include "sniper/ballistics/ballistics_utility.h"
#include "sniper/ballistics/drag_fits.h"

#include "ballistics_fakes.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using game::BallisticsUtility;
using game::DragGModel;

struct BandCase {
    const char* name;
    DragGModel model;
    double velocityFps;
    double a;  // the band the velocity must fall in
    double m;
};

// gtest finds this by argument-dependent lookup and names the case in a failure; without it the
// struct's raw bytes would be printed.
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class BallisticsDragBands : public testing::TestWithParam<BandCase> {
protected:
    void SetUp() override { test::useSourceDragFits(); }
};

// The published fits: a velocity exactly on a lower bound belongs to the band below it.
const BandCase kBandCases[] = {
    {"G1 above its top bound", DragGModel::G1, 4230.01, 1.477404177730177e-4, 1.9565},
    {"G1 on its top bound", DragGModel::G1, 4230, 1.920339268755614e-04, 1.925},
    {"G1 near the speed cap", DragGModel::G1, 99999, 1.477404177730177e-4, 1.9565},
    {"G1 just above 65", DragGModel::G1, 65.01, 5.792684957074546e-05, 1.975},
    {"G1 on 65", DragGModel::G1, 65, 5.206214107320588e-05, 2.0},
    {"G1 slowest", DragGModel::G1, 0.5, 5.206214107320588e-05, 2.0},
    {"G2 above its top bound", DragGModel::G2, 1674.01, 0.0079470052136733, 1.36999902851493},
    {"G2 on its top bound", DragGModel::G2, 1674, 1.00419763721974e-03, 1.65392237010294},
    {"G2 on 335", DragGModel::G2, 335, 5.18033561289704e-05, 1.98160270524632},
    {"G5 above its top bound", DragGModel::G5, 1730.01, 7.24854775171929e-03, 1.41538574492812},
    {"G5 on its top bound", DragGModel::G5, 1730, 3.50563361516117e-05, 2.13077307854948},
    {"G5 on 335", DragGModel::G5, 335, 3.51963178524273e-05, 2.00477856801111},
    {"G6 above its top bound", DragGModel::G6, 3236.01, 0.0455384883480781, 1.15997674041274},
    {"G6 on its top bound", DragGModel::G6, 3236, 7.167261849653769e-02, 1.10704436538885},
    {"G6 on 670", DragGModel::G6, 670, 7.50912466084823e-05, 1.92031057847052},
    {"G7 above its top bound", DragGModel::G7, 4200.01, 1.29081656775919e-9, 3.24121295355962},
    {"G7 on its top bound", DragGModel::G7, 4200, 0.0171422231434847, 1.27907168025204},
    {"G7 on 540", DragGModel::G7, 540, 1.34504843776525e-05, 2.08702306738884},
    {"G8 above its top bound", DragGModel::G8, 3571.01, 0.0112263766252305, 1.33207346655961},
    {"G8 on its top bound", DragGModel::G8, 3571, 0.0167252613732636, 1.28662041261785},
    {"G8 on 976", DragGModel::G8, 976, 4.3917343795117e-05, 1.99978116283334},
};

TEST_P(BallisticsDragBands, RetardationComesFromTheVelocitysBand) {
    const BandCase& c = GetParam();
    // Must not be 1: a coefficient of exactly 1 turns drag off, as BallisticsNoDrag checks.
    const double bc = 0.295;
    // G1 on 65 gives 5.206214e-05 * 65^2 / 0.295 = 0.7456 ft/s²; the band above it would give
    // about 0.7474, so a wrong choice at the bound shows up.
    const double expected = c.a * std::pow(c.velocityFps, c.m) / bc;
    EXPECT_NEAR(BallisticsUtility::GetRetardation(c.velocityFps, bc, c.model), expected, expected * 1e-12);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, BallisticsDragBands, testing::ValuesIn(kBandCases));

struct NoDragCase {
    const char* name;
    double velocityFps;
    double ballisticCoef;
    // An int, so that the table can hold -1 and 6, just outside the six models; 0 is G1 and 4 is
    // G7.
    int model;
};

void PrintTo(const NoDragCase& c, std::ostream* os) { *os << c.name; }

class BallisticsNoDrag : public testing::TestWithParam<NoDragCase> {
protected:
    void SetUp() override { test::useSourceDragFits(); }
};

// The speed cap itself is already without drag: 99999 ft/s still has a band in the table above,
// 100000 gives zero.
const NoDragCase kNoDragCases[] = {
    {"at the speed cap", 100000, 0.3, 0},
    {"above the speed cap", 250000, 0.3, 4},
    {"standing still", 0, 0.3, 0},
    {"negative speed", -100, 0.3, 0},
    {"coefficient exactly 1", 2000, 1.0, 0},
    {"coefficient exactly 1, G7", 3000, 1.0, 4},
    {"model below G1", 2000, 0.3, -1},
    {"model past G8", 2000, 0.3, 6},
};

TEST_P(BallisticsNoDrag, IsZero) {
    const NoDragCase& c = GetParam();
    EXPECT_EQ(BallisticsUtility::GetRetardation(c.velocityFps, c.ballisticCoef, static_cast<DragGModel>(c.model)), 0.0);
}

INSTANTIATE_TEST_SUITE_P(SpecialRules, BallisticsNoDrag, testing::ValuesIn(kNoDragCases));

TEST(BallisticsDragVector, SlowsAlongTheVelocityInMetresPerSecond) {
    test::useSourceDragFits();
    const game::Vec3d velocity{30, -40, 400};
    const double speed = length(velocity);
    // The fits work in feet: about 403.1 m/s goes in as 1322.5 ft/s, and the result in ft/s² is
    // divided by the same factor to give m/s².
    const double retardation = BallisticsUtility::GetRetardation(speed * 3.28084, 0.3, DragGModel::G7) / 3.28084;
    const game::Vec3d drag = BallisticsUtility::GetDragVector(velocity, DragGModel::G7, 0.3, 0.01);
    // The vector is a change of velocity, the retardation times the 0.01 s step, not an
    // acceleration.
    EXPECT_NEAR(length(drag), retardation * 0.01, 1e-12);
    // The cosine is +1, so the vector points along the velocity; it has to be subtracted to slow
    // the bullet.
    EXPECT_NEAR(dot(drag, velocity) / (length(drag) * speed), 1.0, 1e-12);
    EXPECT_EQ(BallisticsUtility::GetDragVector({0, 0, 0.000009}, DragGModel::G1, 0.3, 0.01), game::Vec3d{});
}

TEST(BallisticsDragFits, TheShippedTableLoadsEveryModelWithoutALine) {
    eng::LogCapture capture;
    const auto text = eng::readFileText(std::string(METRO_SOURCE_DIR) + "/assets/ballistics/drag-fits.tsv");
    ASSERT_TRUE(text.has_value());
    const game::DragFitTable table = game::parseDragFits(*text, "drag-fits.tsv");
    EXPECT_TRUE(capture.lines().empty());
    // Bands for G1, G2, G5, G6, G7 and G8 in that order; adding or removing a row in the shipped
    // file means changing its count here.
    const std::size_t rows[] = {41, 7, 7, 7, 9, 6};
    for (std::size_t model = 0; model < game::kDragModelCount; ++model) {
        EXPECT_EQ(table.bands[model].size(), rows[model]) << game::kDragModelNames[model];
        // The last band starts at 0, so the slowest moving bullet still finds a fit.
        EXPECT_EQ(table.bands[model].back().lowerBoundFps, 0.0) << game::kDragModelNames[model];
    }
}

TEST(BallisticsDragFits, BadRowsAreLoggedAndSkippedAndOrderDoesNotMatter) {
    eng::LogCapture capture;
    const game::DragFitTable table = game::parseDragFits(
        "# model lower A M\n"
        "G7\t0\t2e-5\t2\n"
        "G7\t1000\t3e-5\t2.1\n"
        "G9\t100\t1\t1\n"         // unknown model
        "G7\t500\t1\n"            // too few fields
        "G7\t600\tfast\t1\n"      // not a number
        "G7\t-10\t1\t1\n"         // negative bound
        "G7\t1000\t9\t9\n"        // bound given twice
        "\n",
        "test.tsv");
    EXPECT_EQ(capture.countContaining("row skipped"), 5);
    EXPECT_TRUE(capture.contains("test.tsv line 4"));
    EXPECT_EQ(capture.countContaining("flies without drag"), 5);  // every model but G7
    const auto* band = table.bandFor(4, 1500);
    ASSERT_NE(band, nullptr);
    // 1500 lies above 1000, so the upper band answers; the repeated 1000 row would have given 9,
    // so the first one given is kept.
    EXPECT_EQ(band->a, 3e-5);
    EXPECT_EQ(table.bandFor(4, 1000)->a, 2e-5);
    // 0 is not above the lowest bound, so there is no band and the caller gets null, as it does
    // for a model without rows.
    EXPECT_EQ(table.bandFor(4, 0), nullptr);
    EXPECT_EQ(table.bandFor(0, 1500), nullptr);
}

}  // namespace
