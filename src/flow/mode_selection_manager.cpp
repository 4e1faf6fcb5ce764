/*
 * Runs the mode screen: its buttons move the highlight, record the choice in the static modeno and
 * change scene through the loading screen. The first card's button does all of this at once, while
 * the second tells GameManager of the choice and leaves the scene change to Next().
 */
#include "flow/mode_selection_manager.h"

#include <string>

#include "flow/game_manager.h"
#include "flow/loading_handler.h"
#include "flow/menu_click.h"
#include "flow/menu_highlight.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/time/time.h"

namespace game {

// A negative index, one past the end and an empty entry all give null, which both highlight
// functions accept.
eng::GameObject* ModeSelectionManager::card(int index) const {
    if (index >= 0 && index < static_cast<int>(Modes.size()) && Modes[static_cast<size_t>(index)])
        return Modes[static_cast<size_t>(index)].get();
    eng::log::warning("ModeSelectionManager: no mode card " + std::to_string(index) + "; skipped");
    return nullptr;
}

void ModeSelectionManager::start() {
    eng::Time::setTimeScale(1);
    setHighlighted(card(0), true);
    if (DebugCustom) {
        const bool animating = isHighlighted(card(modeno));
        DebugCustom->showlog(std::string("this is also working") + (animating ? "True" : "False"));
    }
    if (coinstxt) coinstxt->text = std::to_string(GameManager::instance().getCoin());
}

void ModeSelectionManager::Mode1btn() {
    setHighlighted(card(0), true);
    modeno = 0;
    openThroughLoadingScreen(kGunShopBuildIndex, false);
}

void ModeSelectionManager::Mode2btn() {
    // Clears every card first, because start() highlights card 0 and only the chosen one should
    // stay marked.
    for (const auto& m : Modes) setHighlighted(m.get(), false);
    setHighlighted(card(1), true);
    modeno = 1;
    GameManager::instance().ModeSelected(1);
}

// The style is passed explicitly, since isgameplay keeps whatever was last written to it.
void ModeSelectionManager::Next() { openThroughLoadingScreen(kGunShopBuildIndex, false); }
void ModeSelectionManager::Back() { openThroughLoadingScreen(kMainMenuBuildIndex, false); }
void ModeSelectionManager::UIButtonClick() { playClickSound(); }

}  // namespace game
