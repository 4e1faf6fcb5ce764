// The screen-side parts around the HUD: the press animation of the on-screen controls, the message
// zones sharing one panel, and the cut-out image.
#include <gtest/gtest.h>

#include "hud_scene.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas.h"
#include "player/button_virtual.h"
#include "player/cutout_mask.h"
#include "player/joystick_virtual.h"
#include "player/mobile_hud_animation.h"
#include "player/ui_menssenger_trigger.h"

namespace {

struct ButtonsScene : test::HudScene {
    ButtonsScene() {
        hud->IsMobile = true;  // the touch controls stay up
        animation = canvas->addComponent<game::MobileHUDAnimation>();
        for (const char* name : {"JumpButton", "RunButton"}) {
            eng::GameObject& b = world.createObject(name, &walkingPanel->transform());
            b.addComponent<eng::RectTransform>();
            // The buttons start in the released colour, so a later difference in alpha comes from
            // the animation.
            b.addComponent<eng::Image>()->color = animation->NormalColor;
            buttons.push_back(b.addComponent<game::ButtonVirtual>());
        }
        eng::GameObject& stick = world.createObject("Joystick", &walkingPanel->transform());
        stick.addComponent<eng::RectTransform>();
        stick.addComponent<eng::Image>();
        // The joystick is assigned by hand, while the buttons are left for the animation to find
        // in its first frame.
        animation->Joystick = stick.addComponent<game::JoystickVirtual>();
    }
    // Index 0 is the jump button and 1 the run button, in the order they were created.
    eng::Image& image(size_t i) const { return *buttons[i]->getComponent<eng::Image>(); }
    game::MobileHUDAnimation* animation = nullptr;
    std::vector<game::ButtonVirtual*> buttons;
};

TEST(HudButtonAnimation, PressedButtonsEaseTowardThePressedLookOnRealTimeEvenInPause) {
    ButtonsScene scene;
    // Released buttons scale back only when this is set, as the next test shows.
    scene.animation->RunButtonRight = scene.buttons[1]->getComponent<eng::Image>();
    scene.frame();
    ASSERT_EQ(scene.animation->MobileButtons.size(), 2u) << "found below the animation's object";
    scene.buttons[0]->IsPressedVisual = true;
    scene.animation->Joystick->IsPressed = true;
    // With scaled time stopped, movement in the following frames has to come from real time.
    eng::Time::setTimeScale(0);
    // One frame covers 0.3 of the way to the pressed look: alpha goes from 0.5 to 0.65 and scale
    // from 1 to 1.045.
    scene.frame(0.1);  // t = 3 x 0.1
    EXPECT_NEAR(scene.image(0).color.a, 0.5f + 0.5f * 0.3f, 1e-4f);
    EXPECT_NEAR(scene.image(0).transform().localScale().x, 1 + 0.15f * 0.3f, 1e-4f);
    EXPECT_EQ(scene.image(1).color.a, 0.5f) << "released buttons stay released";
    const eng::Image& stick = *scene.animation->Joystick->getComponent<eng::Image>();
    EXPECT_NEAR(stick.transform().localScale().x, 1 + 0.15f * 0.3f, 1e-4f);
    // Thirty more frames each close 30% of the remaining gap. About 0.7 to the power 31 of it is
    // left, far below the tolerance of 0.001.
    scene.run(3, 0.1);
    EXPECT_NEAR(scene.image(0).color.a, 1, 1e-3f);
    EXPECT_NEAR(scene.image(0).transform().localScale().x, 1.15f, 1e-3f);
}

TEST(HudButtonAnimation, ReleasedButtonsScaleBackOnlyWithTheRightRunButtonSet) {
    for (const bool withRightRun : {true, false}) {
        // A new scene for each pass keeps the scale reached in the first from carrying over to the
        // second.
        ButtonsScene scene;
        if (withRightRun) scene.animation->RunButtonRight = scene.buttons[1]->getComponent<eng::Image>();
        scene.frame();
        scene.buttons[0]->IsPressedVisual = true;
        // A frame of 1/60 s closes 5% of the gap, so 240 frames leave practically none of it. The
        // release therefore starts from the full pressed look.
        scene.run(4);
        scene.buttons[0]->IsPressedVisual = false;
        scene.run(4);
        EXPECT_NEAR(scene.image(0).color.a, 0.5f, 1e-3f) << withRightRun;
        // The colour returns in both passes, but without the right run button the scale stays at
        // the pressed 1.15.
        EXPECT_NEAR(scene.image(0).transform().localScale().x, withRightRun ? 1.0f : 1.15f, 1e-3f) << withRightRun;
    }
}

struct ZonesScene : test::HudScene {
    ZonesScene() {
        // The panel and its text exist before the zones do, and stay active until the zones have
        // looked them up in the frame at the end.
        panel = &world.createObject("MenssagesPanel", &allUi->transform());
        text = world.createObject("Message", &panel->transform()).addComponent<eng::Text>();
        for (const char* message : {"Find the red crates", "Break them all"}) {
            auto* zone = world.createObject("Zone").addComponent<game::UIMenssengerTrigger>();
            zone->TextToShow = message;
            zones.push_back(zone);
        }
        eng::GameObject& body = world.createObject("PlayerBody");
        // The zones check the tag, not the name. This body is separate from the scene's own Player
        // object, which carries no tag.
        body.setTag("Player");
        playerCollider = body.addComponent<eng::BoxCollider>();
        otherCollider = world.createObject("Crate").addComponent<eng::BoxCollider>();
        frame();  // the zones find the panel while it is active
    }
    eng::GameObject* panel = nullptr;
    eng::Text* text = nullptr;
    std::vector<game::UIMenssengerTrigger*> zones;
    eng::Collider* playerCollider = nullptr;
    eng::Collider* otherCollider = nullptr;
};

// The handlers are called directly with a collider, so no physics step is needed and the order of
// enters and exits is exact.
TEST(HudMessageZones, PlayerOpensTheSharedPanelAndTheLastEnterOrExitWins) {
    ZonesScene scene;
    // The zones were given no text target by hand, so this confirms the lookup. The test stops
    // here if it failed, since the later checks all read that text.
    ASSERT_EQ(scene.zones[0]->TextTarget.get(), scene.text);
    scene.zones[0]->onTriggerEnter(*scene.otherCollider);
    EXPECT_EQ(scene.text->text, "") << "other tags do nothing";
    scene.zones[0]->onTriggerEnter(*scene.playerCollider);
    EXPECT_TRUE(scene.panel->activeSelf());
    EXPECT_EQ(scene.text->text, "Find the red crates");
    // The second zone is entered without leaving the first, as with overlapping zones. Its message
    // replaces the earlier one.
    scene.zones[1]->onTriggerEnter(*scene.playerCollider);
    EXPECT_EQ(scene.text->text, "Break them all");
    // The zones keep no shared count of who is inside. An exit clears the common text and hides
    // the panel, whichever zone wrote last.
    scene.zones[0]->onTriggerExit(*scene.playerCollider);
    EXPECT_FALSE(scene.panel->activeSelf()) << "leaving one zone hides the panel though the other holds the player";
    EXPECT_EQ(scene.text->text, "");
}

TEST(HudCutout, MakesTheMaskAboveItCutAHole) {
    test::HudScene scene;
    eng::GameObject& hole = scene.world.createObject("Hole", &scene.allUi->transform());
    hole.addComponent<eng::RectTransform>();
    // The mask is in place on the parent before the cut-out is added below it, so the cut-out has
    // a mask to invert.
    auto* mask = hole.addComponent<eng::Mask>();
    eng::GameObject& overlay = scene.world.createObject("DarkOverlay", &hole.transform());
    overlay.addComponent<eng::RectTransform>();
    auto* cutout = overlay.addComponent<game::CutoutMask>();
    // No frame has run yet, so adding the component is enough to invert the mask.
    EXPECT_TRUE(mask->inverted);
    // Nothing else here put an image on the overlay, so this lookup can succeed only through the
    // cut-out.
    EXPECT_NE(overlay.getComponent<eng::Image>(), nullptr) << "an ordinary image otherwise";
    EXPECT_EQ(cutout->fillAmount(), 1);
}

}  // namespace
