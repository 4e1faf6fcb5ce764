#pragma once
// Writes the preference store at the end of every frame that changed it, when the game goes to the
// background and on quit, so a crash or a killed app loses at most the frame in progress.
#include "platform/scene/engine_system.h"

namespace eng {

class PrefsFlushSystem : public EngineSystem {
public:
    int priority() const override { return 1000; }  // after everything else at frame end
    void onFrameEnd() override;
    void onPause(bool paused) override;
    void onQuit() override;
};

}  // namespace eng
