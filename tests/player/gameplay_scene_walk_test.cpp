// A scripted headless run of the gameplay templates (HUD, on-screen controls, player, camera rig) on a small
// scene: the player walks around a block with the keys, and the walk closes its square at 30 and at 60
// frames per second alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay_run.h"
#include "platform/math/vec.h"

namespace {

constexpr const char* kLegKeys[] = {"W", "D", "S", "A"};
constexpr double kLegSeconds = 3;
constexpr double kSettleSeconds = 1;  // before the first key and after the last

struct FrameRate {
    const char* name;
    double dt;
};
void PrintTo(const FrameRate& f, std::ostream* os) { *os << f.name; }

class WalkAroundABlock : public testing::TestWithParam<FrameRate> {
protected:
    // Runs the walk at this frame time; the player's position after every frame.
    std::vector<eng::Vec3> walk(double dt) {
        const auto frameAt = [dt](double seconds) { return 1 + static_cast<int>(seconds / dt + 0.5); };
        std::string script;
        for (int leg = 0; leg < 4; ++leg) {
            const double from = kSettleSeconds + leg * kLegSeconds;
            const std::string key = std::string("\"") + kLegKeys[leg] + "\"}\n";
            script += "{\"frame\": " + std::to_string(frameAt(from)) + ", \"keyDown\": " + key;
            script += "{\"frame\": " + std::to_string(frameAt(from + kLegSeconds)) + ", \"keyUp\": " + key;
        }
        run_.write("walk.jsonl", script);
        std::vector<eng::Vec3> path;
        for (const std::string& line : run_.run(run_.file("walk.jsonl"), dt, frameAt(2 * kSettleSeconds + 4 * kLegSeconds), false))
            path.push_back(test::playerPosition(line));
        return path;
    }

    test::GameplayRun run_;
};

TEST_P(WalkAroundABlock, ClosesTheSquareOnTheGround) {
    const double dt = GetParam().dt;
    const std::vector<eng::Vec3> path = walk(dt);
    ASSERT_GT(path.size(), 10u);
    const auto at = [&](double seconds) {
        return path[std::min(path.size() - 1, static_cast<std::size_t>(seconds / dt))];
    };
    const eng::Vec3 start = at(kSettleSeconds * 0.5);
    const eng::Vec3 firstCorner = at(kSettleSeconds + kLegSeconds);
    const eng::Vec3 end = path.back();
    // A walk of 3 s along +Z first (the camera looks along +Z) at walking pace, then the square's other sides.
    EXPECT_GT(firstCorner.z - start.z, 3.5f);
    EXPECT_LT(firstCorner.z - start.z, 5.0f);
    EXPECT_LT(std::abs(firstCorner.x - start.x), 0.5f);
    EXPECT_LT(eng::distance(end, start), 0.4f) << "ended at " << end.x << ", " << end.z;
    for (const eng::Vec3& p : path) {
        ASSERT_NEAR(p.y, 0, 0.1f) << "it stays on the street";
        ASSERT_FALSE(p.x > 0.75f && p.x < 4.25f && p.z > 0.75f && p.z < 4.25f) << "it never walks into the block";
    }
}

INSTANTIATE_TEST_SUITE_P(Player, WalkAroundABlock,
                         testing::Values(FrameRate{"30 fps", 1.0 / 30}, FrameRate{"60 fps", 1.0 / 60}));

}  // namespace
