#pragma once
// FPSCounter: the frame-rate text, "60FPS", from red at 0 to green at 60. It refreshes on real time, so
// it keeps counting in pause and slow motion.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

namespace game {

class FPSCounter : public eng::Component {
public:
    eng::Ref<eng::Text> FPSText;
    float RefreshRate = 0.5f;  // seconds between refreshes; 0 or below refreshes every frame

    void start() override;
    void update() override;

    void UpdateFrameRateOnScreen();
    // 1 / the real frame time, truncated; 0 for a zero frame time.
    int FrameRate() const;

private:
    float sinceRefresh_ = 0;
};

}  // namespace game
