// Widget tweens: image fill from its current value, canvas-group fades and text typed on.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/tween_system.h"
#include "platform/ui/ui_tweens.h"
#include "ui_test_scene.h"

namespace {

// Runs widget tweens in a scene whose world also ticks a tween system, advancing time in frames of
// 1/60 s. Each test starts a tween, checks it partway and then runs past its duration, where the
// end value has to be exact.
class UiTweens : public testing::Test {
protected:
    void SetUp() override { scene.world.addSystem(tweens); }
    // The tween system is declared after the scene and so destroyed before it. It must leave the
    // world here, or the scene's destructor would clear a world that still refers to it.
    void TearDown() override {
        scene.world.clear();
        scene.world.removeSystem(tweens);
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) scene.frame();
    }
    test::UiScene scene;
    eng::TweenSystem tweens;
};

TEST_F(UiTweens, FillRunsFromTheCurrentAmountAndCompletes) {
    eng::Image& bar = scene.image(scene.canvas(), "Health", {0, 0, 100, 10});
    bar.setFillAmount(0.2f);
    bool done = false;
    eng::fillTo(bar, 1, 1).setOnComplete([&] { done = true; });
    run(0.5f);
    // Halfway from 0.2 to 1 is 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(bar.fillAmount(), 0.6f, 0.02f);
    EXPECT_FALSE(done);
    run(0.6f);
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    EXPECT_TRUE(done);

    auto* group = bar.gameObject().addComponent<eng::CanvasGroup>();
    eng::alphaTo(*group, 0, 0.5f);
    run(0.6f);
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(UiTweens, TypeTextRevealsLettersNotTagsAndKeepsTheSharedStart) {
    eng::GameObject& o = scene.element(scene.canvas(), "Objective", {0, 0, 400, 50});
    auto* text = o.addComponent<eng::Text>();
    text->text = "Go";
    eng::typeText(*text, "Go <b>north</b>\nnow", 1);
    // Tags do not count, and of the twelve characters outside them eleven do. Typing therefore
    // runs from 2 to 11 and stands near 6.5 at half time.
    EXPECT_EQ(eng::visibleLetterCount(text->text), 11);
    EXPECT_EQ(text->visibleCharacters, 2);  // "Go" was already shown
    run(0.5f);
    EXPECT_NEAR(text->visibleCharacters, 6, 1);
    run(0.6f);
    EXPECT_EQ(text->visibleCharacters, 11);
    EXPECT_EQ(text->text, "Go <b>north</b>\nnow");
}

}  // namespace
