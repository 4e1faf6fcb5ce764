/*
 * Switches and animates the highlight of a card. setHighlighted() turns the outline and the pulse
 * on or off together, and their enable and disable hooks then show the frame or restore the normal
 * size.
 */
#include "flow/menu_highlight.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/time/time.h"

namespace game {

void HighlightOutline::showFrame(bool shown) const {
    if (eng::GameObject* f = frame.get()) f->setActive(shown);
}

void HighlightPulse::update() {
    phase_ += speed * eng::Time::unscaledDeltaTime();
    // With the default amplitude of 0.05 the scale swings between 0.95 and 1.05.
    const float s = 1.0f + amplitude * std::sin(phase_);
    transform().setLocalScale({s, s, 1});
}

void HighlightPulse::onDisable() {
    // Back to phase 0, where the sine is 0, so the next highlight grows from normal size without a
    // jump.
    phase_ = 0;
    transform().setLocalScale({1, 1, 1});
}

void setHighlighted(eng::GameObject* card, bool on) {
    if (!card) {
        eng::log::warning("Menu highlight: missing card; skipped");
        return;
    }
    auto* outline = card->getComponent<HighlightOutline>();
    auto* pulse = card->getComponent<HighlightPulse>();
    // Both are required before either is switched, so a card is not left half highlighted.
    if (!outline || !pulse) {
        eng::log::warning("Menu highlight: \"" + card->name() + "\" has no outline or pulse; skipped");
        return;
    }
    outline->setEnabled(on);
    pulse->setEnabled(on);
}

bool isHighlighted(const eng::GameObject* card) {
    const auto* pulse = card ? card->getComponent<HighlightPulse>() : nullptr;
    return pulse && pulse->enabled();
}

}  // namespace game
