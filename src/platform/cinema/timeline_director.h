#pragma once
// TimelineDirector: plays a Timeline on the objects around it. Enabling it plays the timeline from the
// start (with playOnEnable); it advances in game time with the per-frame updates, fires every call whose
// time it passes (none twice, none skipped, also across a loop), and at the end of a timeline that does
// not loop holds the last pose and stops. Objects are looked up when play starts: below the director
// first (inactive ones too, so activation tracks can switch them on), then from the scene's active roots.
// A path that names nothing, or a call no component answers, logs one warning per name and is skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cinema/timeline.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace eng {

class TimelineDirector : public Component {
public:
    Asset<Timeline> timeline;
    bool playOnEnable = true;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void play();  // from the start
    void pause();
    void resume();
    void stop();  // leaves the objects where they are
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

private:
    void bind();
    void evaluate();
    void fireCallsUpTo(float seconds);
    GameObject* resolve(const std::string& path);
    void warnOnce(const std::string& what, const std::string& name);

    std::vector<Ref<GameObject>> transformTargets_, activationTargets_, callTargets_;
    std::vector<std::string> warned_;
    float time_ = 0;
    size_t nextCall_ = 0;
    uint32_t run_ = 0;  // counts plays and stops, so calls that play or stop end the firing loop
    bool playing_ = false;
};

}  // namespace eng
