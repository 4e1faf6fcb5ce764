// The touch-control run of scripts/touch_run.jsonl, headless in touch mode on the small gameplay scene: a
// drag on the look field turns the view right while the player stands, then the on-screen joystick walks
// the player along the new heading, with a jump on the way; the scene was authored for keys, so the touch
// request alone put it in touch mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay_run.h"
#include "platform/core/touch_screen.h"
#include "platform/math/mathf.h"
#include "platform/math/vec.h"

namespace {

constexpr double kFrame = 1.0 / 60;  // the script is written in frames of this length
constexpr int kLookFrom = 20, kLookTo = 60;  // the drag on the look field: 360 pixels to the right
constexpr int kWalkFrom = 80, kWalkTo = 250;  // the joystick held forward (running from 140, jump at 170)
constexpr int kTurnedBy = 110;                // the player has turned to the view's heading
constexpr int kJumpFrom = 170, kJumpTo = 230;

// The three numbers after `key` in the trace entry of the active object (templates may leave inactive
// objects of the same tag in the scene).
std::vector<float> activeNumbers(const std::string& line, const std::string& key) {
    for (std::size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
        const std::size_t close = line.find(']', at);
        if (close != std::string::npos && line.compare(close + 1, 14, ",\"active\":true") == 0)
            return test::numbersAfter(line.substr(at), key, 3);
    }
    return {};
}

struct Sample {
    eng::Vec3 position;
    float yaw = 0;
};

TEST(GameplayTouchRun, LookDragTurnsTheViewThenTheJoystickWalksThatWay) {
    test::GameplayRun run;
    std::vector<Sample> samples;
    for (const std::string& line : run.run(METRO_SOURCE_DIR "/scripts/touch_run.jsonl", kFrame, kWalkTo + 1, true,
                                           "#Player:position,active;#MainCamera:rotation,active")) {
        const std::vector<float> p = activeNumbers(line, "\"position\":[");
        const std::vector<float> r = activeNumbers(line, "\"rotation\":[");
        ASSERT_TRUE(p.size() == 3 && r.size() == 3) << line;
        samples.push_back({{p[0], p[1], p[2]}, r[1]});
    }
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(kWalkTo + 1));
    const auto at = [&](int frame) { return samples[static_cast<std::size_t>(frame - 1)]; };
    const auto flat = [](eng::Vec3 v) { return eng::Vec3{v.x, 0, v.z}; };

    // Half a screen's height of drag turns the view a quarter turn to the right; the player stays put.
    EXPECT_NEAR(eng::mathf::deltaAngle(0, at(kLookFrom).yaw), 0, 0.5f);
    EXPECT_NEAR(eng::mathf::deltaAngle(0, at(kLookTo + 5).yaw), 90, 5);
    EXPECT_LT(eng::distance(flat(at(kWalkFrom).position), flat(at(1).position)), 0.05f);

    // Forward on the stick walks (and runs) the way the view now looks, about +X.
    const eng::Vec3 walked = at(kWalkTo).position - at(kTurnedBy).position;
    EXPECT_GT(std::hypot(walked.x, walked.z), 4);
    const float walkedYaw = std::atan2(walked.x, walked.z) * eng::mathf::kRad2Deg;
    EXPECT_NEAR(eng::mathf::deltaAngle(at(kWalkFrom).yaw, walkedYaw), 0, 5);

    float highest = 0;
    for (int f = kJumpFrom; f <= kJumpTo; ++f) highest = std::max(highest, at(f).position.y);
    EXPECT_GT(highest, 0.25f) << "the jump button lifts the player off the street";
    EXPECT_EQ(eng::touchScreen(), eng::kTouchPlatform) << "the touch request ends with its run";
}

}  // namespace
