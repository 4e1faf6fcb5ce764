// The sample controller asset read from JSON: blend trees on both layers, layer weights and masks, a
// trigger to a clip state and root motion from a clip file.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "anim_test_rig.h"
#include "platform/core/files.h"

namespace {

using eng::Animator;

class AnimControllerAsset : public testing::Test {
protected:
    void SetUp() override { eng::setAssetRoot(std::string(METRO_SOURCE_DIR) + "/assets"); }
    void TearDown() override { eng::setAssetRoot(savedRoot); }
    Animator& load() {
        Animator& a = *scene.hero.addComponent<Animator>();
        a.controller = eng::Asset<eng::AnimatorController>::load("anim/sample_locomotion.json");
        return a;
    }

    std::string savedRoot = eng::assetRoot();
    animtest::Scene scene;
};

struct BlendCase {
    const char* name;
    float speed, aimX, aimY, aimWeight;
    float markerX;  // idle 0, walk 1, run 2
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class AnimBlendTest : public AnimControllerAsset, public testing::WithParamInterface<BlendCase> {};

TEST_P(AnimBlendTest, BlendsClipsByParameters) {
    const BlendCase& c = GetParam();
    Animator& a = load();
    ASSERT_EQ(a.layerCount(), 2);
    a.setFloat("Speed", c.speed);
    a.setFloat("AimX", c.aimX);
    a.setFloat("AimY", c.aimY);
    a.setLayerWeight(a.layerIndex("Aim"), c.aimWeight);
    scene.run(2);
    EXPECT_NEAR(scene.marker.transform().localPosition().x, c.markerX, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Blends, AnimBlendTest,
    testing::Values(BlendCase{"Idle", 0, 0, 0, 0, 0}, BlendCase{"HalfWalk", 0.5f, 0, 0, 0, 0.5f},
                    BlendCase{"WalkToRun", 2, 0, 0, 0, 1.5f}, BlendCase{"PastTheLastThreshold", 9, 0, 0, 0, 2},
                    // 2D gradient bands at (0.2, 0.4): idle, walk and run weigh 3/6, 1/6 and 2/6.
                    BlendCase{"Aim2DInsideChildren", 0, 0.2f, 0.4f, 1, 5.0f / 6},
                    BlendCase{"Aim2DOnAnEdge", 0, 0.5f, 0, 1, 0.5f},
                    BlendCase{"Aim2DOnAChild", 0, 0, 1, 1, 2},
                    BlendCase{"AimLayerHalfWeight", 0, 1, 0, 0.5f, 0.5f}),
    [](const testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

TEST_F(AnimControllerAsset, TriggerJumpsAndLandsBackOnTheGround) {
    Animator& a = load();
    a.setTrigger("Jump");
    scene.run(10);
    EXPECT_TRUE(a.currentStateInfo(0).isTag("Air"));
    scene.run(60);
    EXPECT_TRUE(a.currentStateInfo(0).isTag("Ground"));
    EXPECT_FALSE(a.isInTransition(0));
}

TEST_F(AnimControllerAsset, RunClipCarriesRootMotion) {
    Animator& a = load();
    a.applyRootMotion = true;
    a.setFloat("Speed", 3);
    scene.run(120);  // two seconds at 5 m/s, over several loops of the run
    EXPECT_NEAR(scene.hero.transform().position().z, 10, 0.01f);
}

}  // namespace
