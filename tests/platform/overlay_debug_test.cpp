// The developer overlay drawn by the offscreen GL backend (skipped where no GL exists at all): F1 shows
// and hides it, debug text reaches it, a click in the hierarchy selects an object; and how the inspector
// edits each kind of registered setting.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "platform/core/app_services.h"
#include "platform/debug/debug_overlay.h"
#include "platform/debug/debug_text.h"
#include "platform/debug/field_editor.h"
#include "platform/input/input.h"
#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/scene/object.h"
#include "platform/scene/type_info.h"
#include "render_offscreen_fixture.h"
#include "render_scene.h"

namespace {

using eng::Color32;
using eng::KeyCode;
using test::near;

// The game's own screen size: the overlay's windows are laid out for it.
constexpr int kWidth = 1280, kHeight = 720;
constexpr Color32 kClear{0, 0, 255, 255};
// Inside the "Debug" window, below its first line; and a spot no window covers at first.
constexpr int kDebugX = 120, kDebugY = 60;
constexpr int kOpenX = 600, kOpenY = 650;

class DebugOverlayGl : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setScreenSize(kWidth, kHeight);
        if (!gl.open(world, kWidth, kHeight)) GTEST_SKIP() << test::kNoGl;
        eng::inputState().reset();
        world.addSystem(input);
        world.addSystem(overlay);
        test::addCamera(world, {0, 0, -5}).backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override {
        world.removeSystem(overlay);
        world.removeSystem(input);
        eng::inputState().reset();
        eng::setScreenSize(saved.width, saved.height);
    }
    void frame(std::initializer_list<eng::InputEvent> events = {}) {
        for (const eng::InputEvent& e : events) eng::inputState().queue(e);
        world.tick(1.0 / 60.0);
        image = gl.image();
    }
    void pressF1() {
        frame({eng::KeyEvent{KeyCode::F1, true}});
        frame({eng::KeyEvent{KeyCode::F1, false}});
    }
    // A quick click (pressed and released between two frames) at a point of the overlay's layout (pixels
    // from the top left).
    void clickAt(float x, float y) {
        const eng::Vec2 at{x, static_cast<float>(kHeight) - y};
        frame({eng::MouseMoveEvent{at, std::nullopt}});
        frame({eng::KeyEvent{KeyCode::Mouse0, true}, eng::KeyEvent{KeyCode::Mouse0, false}});
        frame();
    }

    eng::ScreenInfo saved = eng::screen();
    eng::World world;
    eng::InputSystem input;
    eng::DebugOverlaySystem overlay{world};
    test::OffscreenGl gl;
    eng::PixelImage image;
};

TEST_F(DebugOverlayGl, F1ShowsAndHidesItOverTheFrame) {
    frame();
    EXPECT_TRUE(near(image.at(kDebugX, kDebugY), kClear));
    pressF1();
    EXPECT_TRUE(overlay.visible());
    EXPECT_FALSE(near(image.at(kDebugX, kDebugY), kClear, 40)) << "the Debug window is drawn";
    EXPECT_TRUE(near(image.at(kOpenX, kOpenY), kClear)) << "and nothing where no window is";
    pressF1();
    EXPECT_FALSE(overlay.visible());
    EXPECT_TRUE(near(image.at(kDebugX, kDebugY), kClear));
}

TEST_F(DebugOverlayGl, DebugTextOfAFrameIsDrawnInThatFrameOnly) {
    overlay.setVisible(true);
    const auto textRowsDiffer = [](const eng::PixelImage& a, const eng::PixelImage& b) {
        for (int y = 50; y < 80; ++y)
            for (int x = 16; x < 320; ++x)
                if (!near(a.at(x, y), b.at(x, y), 0)) return true;
        return false;
    };
    frame();
    const eng::PixelImage empty = image;
    eng::debugText("WWWWWWWWWWWWWWWWWWWWWWWW");
    frame();
    EXPECT_TRUE(textRowsDiffer(empty, image));
    frame();
    EXPECT_FALSE(textRowsDiffer(empty, image)) << "the line was not written again";
}

TEST_F(DebugOverlayGl, AClickOnAHierarchyRowSelectsThatObject) {
    eng::GameObject& hidden = world.createObject("Helper");
    hidden.setFlags(eng::kHidden);  // not listed, so it takes no row
    eng::GameObject& crate = world.createObject("Crate");
    overlay.setVisible(true);
    frame();
    ASSERT_EQ(overlay.selected(), nullptr);
    // The hierarchy window's rows, from the top: "Camera", "Crate" (default style, 17 pixels a row).
    clickAt(60, 247);
    EXPECT_EQ(overlay.selected(), &crate);
}

// What the game saw of the mouse and keys in the last frame's update, and which pointer downs reached
// the UI's listeners.
struct GameInputProbe : eng::Component, eng::PointerListener {
    bool clicked = false;
    bool typedW = false;
    int pointerDowns = 0;
    void update() override {
        clicked = eng::Input::getMouseButtonDown(0);
        typedW = eng::Input::getKeyDown(KeyCode::W);
    }
    void onPointerDown(const eng::PointerEvent&) override { ++pointerDowns; }
};

TEST_F(DebugOverlayGl, ClicksAndKeysTheOverlayTakesDoNotReachTheGame) {
    eng::registerType<GameInputProbe>("GameInputProbe");
    auto* probe = world.createObject("Probe").addComponent<GameInputProbe>();
    eng::inputState().addPointerListener(*probe);
    overlay.setVisible(true);
    frame();  // its windows are laid out
    // The overlay learns what it wants while it draws, so each step waits a frame for it.
    const auto clickThenType = [&](float x, float y) {
        frame({eng::MouseMoveEvent{{x, static_cast<float>(kHeight) - y}, std::nullopt}});
        frame({eng::KeyEvent{KeyCode::Mouse0, true}, eng::KeyEvent{KeyCode::Mouse0, false}});
        const bool clicked = probe->clicked;
        frame();
        frame({eng::KeyEvent{KeyCode::W, true}, eng::KeyEvent{KeyCode::W, false}});
        return std::pair{clicked, probe->typedW};
    };

    // On the Debug window: the click focuses it, so the key goes to it as well.
    EXPECT_EQ(clickThenType(kDebugX, kDebugY), std::pair(false, false));
    EXPECT_EQ(probe->pointerDowns, 0);
    // Where no window is: the click unfocuses the overlay and both reach the game again.
    EXPECT_EQ(clickThenType(kOpenX, kOpenY), std::pair(true, true));
    EXPECT_EQ(probe->pointerDowns, 1);
    // F1 still reaches the overlay while it has the keyboard; hidden, it takes nothing.
    clickThenType(kDebugX, kDebugY);
    pressF1();
    EXPECT_FALSE(overlay.visible());
    EXPECT_EQ(clickThenType(kDebugX, kDebugY), std::pair(true, true));
    eng::inputState().removePointerListener(*probe);
}

// --- Field kinds --------------------------------------------------------------------------

enum class Mood { calm, angry };

struct Tuned : eng::Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    double mass = 0;
    std::string label;
    eng::Vec2 size2;
    eng::Vec3 offset;
    eng::Vec4 weights;
    eng::Color tint;
    Mood mood = Mood::angry;
    eng::Ref<eng::GameObject> target;
};

struct KindCase {
    const char* field;
    eng::debug::FieldKind kind;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.field; }

class InspectorFieldKind : public testing::TestWithParam<KindCase> {
protected:
    static void SetUpTestSuite() {
        eng::registerEnum<Mood>("Mood", {{"calm", Mood::calm}, {"angry", Mood::angry}});
        eng::registerType<Tuned>("Tuned")
            .field<&Tuned::flag>("flag")
            .field<&Tuned::count>("count")
            .field<&Tuned::speed>("speed")
            .field<&Tuned::mass>("mass")
            .field<&Tuned::label>("label")
            .field<&Tuned::size2>("size2")
            .field<&Tuned::offset>("offset")
            .field<&Tuned::weights>("weights")
            .field<&Tuned::tint>("tint")
            .field<&Tuned::mood>("mood")
            .field<&Tuned::target>("target");
    }
};

// Each setting is edited in place as its own C++ type (a wrong kind would write the wrong bytes); what
// cannot be edited is shown as its data text.
TEST_P(InspectorFieldKind, EachSettingGetsTheWidgetOfItsType) {
    const eng::FieldInfo* field = eng::typeInfoOf<Tuned>().findField(GetParam().field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(eng::debug::fieldKind(*field), GetParam().kind);
}

using Kind = eng::debug::FieldKind;
INSTANTIATE_TEST_SUITE_P(Table, InspectorFieldKind, testing::Values(
    KindCase{"flag", Kind::Bool}, KindCase{"count", Kind::Int}, KindCase{"speed", Kind::Float},
    KindCase{"mass", Kind::Double}, KindCase{"label", Kind::Text}, KindCase{"size2", Kind::Vec2},
    KindCase{"offset", Kind::Vec3}, KindCase{"weights", Kind::Vec4}, KindCase{"tint", Kind::Color},
    KindCase{"mood", Kind::ReadOnly}, KindCase{"target", Kind::ReadOnly}));

TEST_F(InspectorFieldKind, ReadOnlySettingsShowTheirDataText) {
    eng::World world;
    Tuned* tuned = world.createObject("Tuned").addComponent<Tuned>();
    EXPECT_EQ(eng::debug::fieldText(*eng::typeInfoOf<Tuned>().findField("mood"), *tuned), "\"angry\"");
    EXPECT_EQ(eng::debug::fieldText(*eng::typeInfoOf<Tuned>().findField("target"), *tuned), "null");
}

}  // namespace
