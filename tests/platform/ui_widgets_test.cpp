// Widgets: callbacks from scene data called by method name, sliders set from code, toggles.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_info.h"
#include "platform/ui/widgets.h"
#include "ui_test_scene.h"

namespace {

// A gameplay component whose methods UI callbacks name.
class CallbackProbe : public eng::Component {
public:
    void addScore(int points) { score += points; }
    void setLevel(float value) { level = value; }
    // A null object is recorded as "none", which differs from the empty string that means the
    // method was never called.
    void select(eng::GameObject* object) { selected = object ? object->name() : "none"; }
    int score = 0;
    // Starts outside the 0..10 range of the slider test, so a value of -1 shows that no callback
    // arrived.
    float level = -1;
    std::string selected;
};

// Connects widgets to a probe component through callbacks that hold a target object and a method
// name. The probe is owned by the scene's world, and the raw pointer is good for as long as its
// object stays there.
class UiWidgets : public testing::Test {
protected:
    void SetUp() override {
        // The strings are the names callbacks and scene data use, and they differ from the C++
        // names. Registration has to come before a scene that mentions the type is loaded.
        eng::registerType<CallbackProbe>("CallbackProbe")
            .method<&CallbackProbe::addScore>("AddScore")
            .method<&CallbackProbe::setLevel>("SetLevel")
            .method<&CallbackProbe::select>("Select");
        probe = scene.world.createObject("Probe").addComponent<CallbackProbe>();
    }

    // Leaves the argument kind at its default; a caller that wants a fixed argument sets the kind
    // and the matching value on the returned copy.
    eng::UiCallback call(const char* method) {
        eng::UiCallback c;
        c.target = &probe->gameObject();
        c.method = method;
        return c;
    }

    test::UiScene scene;
    CallbackProbe* probe = nullptr;
};

TEST_F(UiWidgets, ButtonClickCallsTheNamedMethodsWithTheirArguments) {
    eng::GameObject& canvas = scene.canvas();
    // The button shares its object with an image, which is what the pointer hits.
    eng::GameObject& buttonObject = scene.image(canvas, "FireButton", {0, 0, 100, 100}).gameObject();
    auto* button = buttonObject.addComponent<eng::Button>();
    eng::UiCallback add = call("AddScore");
    add.argument = eng::UiArgKind::Int;
    add.intArgument = 5;
    eng::UiCallback select = call("Select");
    select.argument = eng::UiArgKind::Object;
    select.objectArgument = &buttonObject;
    // The unknown method must produce one log message and leave the other callbacks and the
    // listener working.
    button->onClick = {add, select, call("NoSuchMethod")};
    int listened = 0;
    button->addOnClickListener([&] { ++listened; });

    // Has to exist before the click, since the message about the missing method is logged while
    // the click is handled.
    eng::LogCapture log;
    scene.ui.queuePointer({0, eng::PointerPhase::Down, {50, 50}, {}});
    // Press and release go into separate frames so that the pressed state can be observed between
    // them.
    scene.frame();
    EXPECT_TRUE(button->pressed());
    scene.ui.queuePointer({0, eng::PointerPhase::Up, {50, 50}, {}});
    scene.frame();
    EXPECT_EQ(probe->score, 5);
    EXPECT_EQ(probe->selected, "FireButton");
    EXPECT_EQ(listened, 1);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(log.countContaining("has a method \"NoSuchMethod\""), 1);

    // Not interactable, or locked by a group above: no calls.
    button->interactable = false;
    // The score is compared once after both taps; a single call getting through would make it 10.
    // The button is enabled again before the second tap, so that the group alone is what blocks
    // it.
    scene.ui.tap("FireButton");
    button->interactable = true;
    canvas.addComponent<eng::CanvasGroup>()->interactable = false;
    scene.ui.tap("FireButton");
    EXPECT_EQ(probe->score, 5);
}

TEST_F(UiWidgets, CallbackListsComeFromSceneData) {
    eng::LogCapture log;
    // "probe" is an id within this data and belongs to ScoreKeeper, not to the fixture's own Probe
    // object, while the object argument is found by its path in the hierarchy.
    const auto doc = eng::SceneLoader::parse(R"({"objects": [
      {"id": "probe", "name": "ScoreKeeper", "components": [{"type": "CallbackProbe"}]},
      {"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 2}, {"type": "RectTransform"}], "children": [
        {"name": "Bonus", "components": [
          {"type": "RectTransform", "sizeDelta": [80, 40]},
          {"type": "Image", "sprite": "RoundedPanel", "imageType": "Filled", "fillAmount": 3},
          {"type": "Button", "onClick": [{"target": "probe", "method": "AddScore", "argument": "Int", "intArgument": 3},
                                         {"target": "probe", "method": "Select", "argument": "Object",
                                          "objectArgument": {"path": "Hud/Bonus"}}]}]}]}
    ]})",
                                             "hud.json");
    ASSERT_TRUE(doc);
    eng::SceneLoader(scene.world).instantiate(*doc);
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // line for front() to return.
    ASSERT_EQ(log.lines().size(), 0u) << log.lines().front().text;
    EXPECT_EQ(scene.world.find("Hud/Bonus")->getComponent<eng::Image>()->fillAmount(), 1.0f);  // clamped on load

    // Bonus has no anchors in the data and sits at the centre of the 1280 x 720 screen, covering x
    // 600..680 and y 340..380. Press and release queued for the same frame still make a click.
    scene.ui.queuePointer({2, eng::PointerPhase::Down, {640, 360}, {}});
    scene.ui.queuePointer({2, eng::PointerPhase::Up, {640, 360}, {}});
    scene.frame();
    const auto* keeper = scene.world.find("ScoreKeeper")->getComponent<CallbackProbe>();
    EXPECT_EQ(keeper->score, 3);
    EXPECT_EQ(keeper->selected, "Bonus");
}

TEST_F(UiWidgets, SliderFromCodeNotifiesOnlyWhenAskedAndFollowsThePointer) {
    eng::GameObject& canvas = scene.canvas();
    eng::GameObject& sliderObject = scene.image(canvas, "Volume", {100, 0, 200, 20}).gameObject();
    auto* slider = sliderObject.addComponent<eng::Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->onValueChanged = {call("SetLevel")};  // no fixed argument: gets the value
    eng::GameObject& fill = scene.element(sliderObject, "Fill", {0, 0, 0, 0});
    slider->fillRect = &fill;

    // The silent setter skips the callback but must still move the fill: 4 out of 0..10 puts its
    // right anchor at 0.4.
    slider->setValueWithoutNotify(4);
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(probe->level, -1);
    EXPECT_FLOAT_EQ(fill.getComponent<eng::RectTransform>()->anchorMax.x, 0.4f);

    slider->setValue(12);  // clamped
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(probe->level, 10);
    // Resets the probe so that a repeated call with 10 could not go unnoticed.
    probe->level = -1;
    slider->setValue(10);  // unchanged: no call
    EXPECT_EQ(probe->level, -1);

    slider->wholeNumbers = true;
    // The slider spans x 100..300, so 170 is 70 / 200 = 0.35 of the way. That is 3.5 on the 0..10
    // range, and whole numbers round it to 4.
    scene.ui.queuePointer({-1, eng::PointerPhase::Down, {170, 10}, {}});  // 35% along
    scene.frame();
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(probe->level, 4);
}

TEST_F(UiWidgets, ToggleFlipsOnClickAndShowsItsGraphic) {
    eng::GameObject& canvas = scene.canvas();
    eng::GameObject& toggleObject = scene.image(canvas, "Sound", {0, 0, 50, 50}).gameObject();
    auto* toggle = toggleObject.addComponent<eng::Toggle>();
    eng::GameObject& check = scene.element(toggleObject, "Check", {0, 0, 50, 50});
    toggle->graphic = &check;
    // Starts as true because the toggle starts on: the first click must report false, and a
    // listener that was not called would leave this unchanged.
    bool last = true;
    toggle->addOnValueChangedListener([&](bool on) { last = on; });

    scene.ui.tap("Sound");
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(last);
    EXPECT_FALSE(check.activeSelf());
    // The graphic follows the silent setter as well, while the listener's last value stays false.
    toggle->setIsOnWithoutNotify(true);
    EXPECT_TRUE(check.activeSelf());
    EXPECT_FALSE(last);
}

}  // namespace
