// The camera heading the player moves by: a rotation with its quaternion's x and z zeroed, made a unit
// rotation again (identity when nothing is left of it).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "player/locomotion_math.h"

namespace {

struct HeadingCase {
    const char* name;
    eng::Quat camera;
    eng::Vec3 forward;  // where the heading points
};
void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.name; }

class LocomotionHeading : public testing::TestWithParam<HeadingCase> {};

TEST_P(LocomotionHeading, IsAUnitTurnAboutTheVerticalAxis) {
    const HeadingCase& c = GetParam();
    const eng::Quat h = game::headingOnly(c.camera);
    EXPECT_NEAR(std::sqrt(eng::dot(h, h)), 1, 1e-5f);
    EXPECT_EQ(h.x, 0);
    EXPECT_EQ(h.z, 0);
    const eng::Vec3 f = h * eng::Vec3::forward();
    EXPECT_NEAR(f.x, c.forward.x, 1e-4f);
    EXPECT_NEAR(f.y, 0, 1e-6f);
    EXPECT_NEAR(f.z, c.forward.z, 1e-4f);
}

const float kHalf = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Cameras, LocomotionHeading,
    testing::Values(HeadingCase{"Level", eng::euler(0, 90, 0), {1, 0, 0}},
                    HeadingCase{"PitchedDown", eng::euler(30, 45, 0), {kHalf, 0, kHalf}},
                    HeadingCase{"StraightDown", eng::euler(90, -45, 0), {-kHalf, 0, kHalf}},
                    HeadingCase{"UpsideDownLeavesNothingSoIdentity", eng::euler(180, 45, 0), {0, 0, 1}}),
    [](const testing::TestParamInfo<HeadingCase>& info) { return std::string(info.param.name); });

}  // namespace
