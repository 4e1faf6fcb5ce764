// The viewer's stand-in receiver takes every event the humanoid clips carry, so figures that only show their
// clips run without a missing-method warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/scene/asset.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "render/clip_event_sink.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Walks the real clip files on disk, so a clip added later with an event the receiver has no
// method for fails here by clip and function name.
TEST(ClipEventSink, TakesEveryEventOfEveryHumanoidClip) {
    eng::registerEngineTypes();
    const std::string savedRoot = eng::assetRoot();
    eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
    eng::World world;
    eng::GameObject& figure = world.createObject("Figure");
    figure.addComponent<ClipEventSink>();
    int events = 0;
    for (const auto& entry : fs::directory_iterator(METRO_SOURCE_DIR "/assets/anim/clips")) {
        const std::string name = entry.path().filename().string();
        // rfind with start position 0 can only match at the front of the name, so this is a prefix
        // test and other files in the folder are passed over.
        if (name.rfind("humanoid_", 0) != 0) continue;
        const eng::Asset<eng::AnimationClip> clip = eng::Asset<eng::AnimationClip>::load("anim/clips/" + name);
        ASSERT_TRUE(clip) << name;
        for (const eng::AnimationEvent& e : clip->events) {
            // A fresh capture for each event ties a logged line to the event that caused it.
            eng::LogCapture capture;
            EXPECT_TRUE(eng::deliverEvent(figure, e)) << name << ": " << e.function;
            EXPECT_TRUE(capture.lines().empty()) << name << ": " << e.function;
            ++events;
        }
    }
    // Without this count the test would pass while checking nothing if no file matched the prefix.
    EXPECT_GT(events, 0) << "the clips carry the player's events";
    eng::setAssetRoot(savedRoot);
}

}  // namespace
}  // namespace game
