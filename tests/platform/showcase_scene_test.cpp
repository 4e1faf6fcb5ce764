// The engine showcase scene as the game binary runs it (`--scene Showcase`, headless): it loads without a
// complaint, holds every kind of UI widget, and its tween and sound run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game_types.h"
#include "platform/app/application.h"
#include "platform/app/engine_types.h"
#include "platform/audio/audio_source.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/type_core.h"
#include "temp_folder.h"

namespace {

// A fresh preference folder: no store left open by an earlier test is written to.
eng::AppOptions showcaseOptions(const test::TempFolder& prefs) {
    eng::AppOptions options;
    options.headless = true;
    options.scene = "Showcase";
    options.prefsDir = prefs.path().string();
    return options;
}

class ShowcaseScene : public ::testing::Test {
protected:
    ShowcaseScene() {
        eng::registerEngineTypes();
        game::registerGameTypes();
        eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
    }
    ~ShowcaseScene() override {
        eng::setAssetRoot(savedRoot);
        eng::inputState().reset();
    }
    // Every component of the scene's objects whose type is (or derives from) `typeName`.
    int count(const char* typeName) {
        const eng::TypeInfo* type = eng::registry::findType(typeName);
        int n = 0;
        for (const auto& object : app.world().objects())
            for (const auto& c : object->components()) n += type && c->type().isA(*type);
        return n;
    }

    std::string savedRoot = eng::assetRoot();
    test::TempFolder prefs;
    eng::Application app{showcaseOptions(prefs)};
};

TEST_F(ShowcaseScene, LoadsCleanlyWithEveryWidget) {
    eng::LogCapture log;
    ASSERT_TRUE(app.start());
    app.runFrame();
    for (const eng::LogLine& line : log.lines())
        EXPECT_EQ(line.level, eng::LogLevel::Info) << line.text;
    for (const char* type : {"Canvas", "Image", "Text", "Button", "Toggle", "Slider", "Mask", "CanvasGroup", "Camera",
                             "Light", "ParticleSystem", "AudioSource", "ShowcaseMotion"})
        EXPECT_GT(count(type), 0) << type;
}

TEST_F(ShowcaseScene, TheBobberRisesAndComesBackWithItsSoundPlaying) {
    ASSERT_TRUE(app.start());
    app.runFrame();
    eng::GameObject* bobber = app.world().find("Bobber");
    ASSERT_NE(bobber, nullptr);
    const float start = bobber->transform().position().y;
    float highest = start;
    for (int frame = 0; frame < 150; ++frame) {  // 2.5 s: up in 1.2 s, down in the next 1.2 s
        app.runFrame();
        highest = std::max(highest, bobber->transform().position().y);
    }
    EXPECT_NEAR(highest, start + 1.2f, 0.02f);
    EXPECT_NEAR(bobber->transform().position().y, start, 0.1f);
    const auto* sound = bobber->getComponent<eng::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying());
}

}  // namespace
