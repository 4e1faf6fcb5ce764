#pragma once
// MissionCompleteBanner: the moment the level's last target breaks. It sits on the level's end point, so
// it wakes exactly when the end point is revealed: a banner ("MISSION COMPLETE", and where to go now)
// fades in over the play view, holds, fades out, and the level-complete sound plays once. The banner runs
// on real time, so a slow-motion break does not stretch it.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/canvas.h"

namespace eng {
class AudioSource;
}

namespace game {

class MissionCompleteBanner : public eng::Component {
public:
    eng::Ref<eng::CanvasGroup> Banner;  // faded in and out; its object is shown only while it runs
    eng::Ref<eng::AudioSource> Sound;   // plays its clip when the scene has no sound manager
    float FadeInSeconds = 0.3f;
    float HoldSeconds = 2.5f;
    float FadeOutSeconds = 0.6f;

    static constexpr const char* kSoundName = "LevelCompleteSound";

    void onEnable() override;
    void update() override;

    // Banner opacity `seconds` after the reveal: up, hold, down, then 0 for good.
    float alphaAt(float seconds) const;

private:
    void playSound();

    float shownFor_ = -1;  // seconds since the reveal; below zero while not running
};

}  // namespace game
