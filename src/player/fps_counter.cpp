/*
 * Shows the frame rate as coloured text, refreshed on an unscaled timer so slow motion does not
 * stretch the interval.
 */
#include "player/fps_counter.h"

#include "platform/time/time.h"
#include "player/hud_rules.h"

namespace game {

void FPSCounter::start() {
    sinceRefresh_ = 0;
    UpdateFrameRateOnScreen();
}

void FPSCounter::update() {
    sinceRefresh_ += eng::Time::unscaledDeltaTime();
    // A RefreshRate of 0 or less refreshes every frame.
    if (RefreshRate > 0 && sinceRefresh_ < RefreshRate) return;
    sinceRefresh_ = 0;
    UpdateFrameRateOnScreen();
}

// Measures the latest frame alone, not an average.
int FPSCounter::FrameRate() const { return frameRate(eng::Time::unscaledDeltaTime()); }

void FPSCounter::UpdateFrameRateOnScreen() {
    eng::Text* text = FPSText.get();
    if (!text) return;
    const HudText shown = frameRateText(FrameRate());
    text->text = shown.text;
    text->color = shown.color;
}

}  // namespace game
