#pragma once
// The highlight of a menu card or level button: an outline frame and a gentle pulse, two components on
// the card that are both enabled while it is highlighted.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace game {

// Shows its `frame` object while enabled.
class HighlightOutline : public eng::Component {
public:
    eng::Ref<eng::GameObject> frame;

    void onEnable() override { showFrame(true); }
    void onDisable() override { showFrame(false); }

private:
    void showFrame(bool shown) const;
};

// Breathes the card's scale while enabled (real time, so it also runs in a paused game).
class HighlightPulse : public eng::Component {
public:
    float amplitude = 0.05f;  // fraction of the card's size
    float speed = 4.0f;       // radians per second

    void update() override;
    void onDisable() override;

private:
    float phase_ = 0;
};

// Enables or disables both highlight components of `card`; a card without them logs one line.
void setHighlighted(eng::GameObject* card, bool on);
// Whether the card's pulse component is enabled.
bool isHighlighted(const eng::GameObject* card);

}  // namespace game
