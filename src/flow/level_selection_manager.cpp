/*
 * Builds the level screen from stored progress and keeps track of the level to play. On start it
 * shows the panel for the chosen mode and hands the progress counter to UnlockLevel, which opens
 * the buttons and highlights the last of them. A tap moves the highlight and details through
 * SelectedLevelNo. Both paths leave their result in the static levelno, which Next stores before
 * it opens the gameplay scene.
 */
#include "flow/level_selection_manager.h"

#include <algorithm>
#include <string>

#include "flow/game_manager.h"
#include "flow/loading_handler.h"
#include "flow/menu_click.h"
#include "flow/menu_highlight.h"
#include "flow/mode_selection_manager.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {

// The panel, briefing and reward lists may differ in length from the buttons, so a missing entry
// gives null, and the callers check for it.
template <class T>
T* entry(const std::vector<eng::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

void setShown(eng::Text* text, bool shown) {
    if (text) text->gameObject().setActive(shown);
}

}  // namespace

// Indexes outside the level buttons read as the nearest level (a stored counter may run past the last).
int LevelSelectionManager::levelInRange(int index, const char* what) const {
    // With ten buttons a counter of 11 becomes 9. With none, last is held at 0, so the clamp
    // bounds stay valid and entry then returns null.
    const int last = std::max(0, static_cast<int>(rootObject.size()) - 1);
    const int clamped = std::clamp(index, 0, last);
    if (clamped != index)
        eng::log::warning(std::string("LevelSelectionManager: ") + what + " " + std::to_string(index) +
                          " is outside the levels; using " + std::to_string(clamped));
    return clamped;
}

void LevelSelectionManager::showDetails(int level, bool shown) const {
    setShown(entry(MissionBriefing, level), shown);
    setShown(entry(CoinsRewards, level), shown);
}

void LevelSelectionManager::showCoins() const {
    if (coin) coin->text = std::to_string(GameManager::instance().getCoin());
}

void LevelSelectionManager::debugLine(const std::string& line) const {
    if (debugModule) debugModule->showlog(line);
}

void LevelSelectionManager::start() {
    instance = this;
    eng::Time::setTimeScale(1);
    showCoins();
    const int mode = ModeSelectionManager::modeno;
    if (eng::GameObject* panel = entry(Levels, mode))
        panel->setActive(true);
    else
        eng::log::warning("LevelSelectionManager: no level panel for mode " + std::to_string(mode));

    GameManager& gm = GameManager::instance();
    if (isTestMode) {
        // This writes to the real progress store, so the counter raised for a test remains after
        // test mode is switched off. The level is read back because setCompleteLevel may keep a
        // higher stored value.
        gm.setCompleteLevel(unlockLevel);
        const int counter = gm.getLevelCompleted();
        debugLine("completed level is ==>" + std::to_string(counter));
        UnlockLevel(counter);
        return;
    }
    const int counter = gm.getLevelCompleted();
    const int selected = gm.getSelectedLevel();
    debugLine("completed level is ==>" + std::to_string(counter));
    showCoins();
    // UnlockLevel starts its loop at 1 and does nothing visible for 0, so the first level's
    // highlight and details are set here.
    if (counter == 0) {
        setHighlighted(entry(rootObject, levelInRange(selected, "stored SelectedLevel")), true);
        showDetails(0, true);
    }
    UnlockLevel(counter);
}

void LevelSelectionManager::UnlockLevel(int index) {
    debugLine("unlock level is ==>" + std::to_string(index));
    index = levelInRange(index, "level");
    // Set ahead of the loop so that levelno is right even for level 0 or an empty button slot.
    levelno = index;
    // A counter of 3 opens buttons 1 to 3, hiding the lock overlay of each, and only button 3 gets
    // the highlight and details.
    for (int k = 1; k <= index; ++k) {
        eng::GameObject* button = entry(rootObject, k);
        if (!button) continue;
        if (auto* b = button->getComponent<eng::Button>()) b->interactable = true;
        if (eng::Transform* lock = button->transform().child(0)) lock->gameObject().setActive(false);
        if (k == index) {
            setHighlighted(button, true);
            showDetails(k, true);
            levelno = index;
            debugLine("levelnois" + std::to_string(levelno));
        }
    }
}

void LevelSelectionManager::SelectedLevelNo(int index) {
    index = levelInRange(index, "level");
    levelno = index;
    GALevelno = index;
    // Everything is cleared first because the previously shown level is not tracked separately.
    for (const auto& button : rootObject) setHighlighted(button.get(), false);
    for (const auto& t : MissionBriefing) setShown(t.get(), false);
    for (const auto& t : CoinsRewards) setShown(t.get(), false);
    setHighlighted(entry(rootObject, index), true);
    showDetails(index, true);
}

void LevelSelectionManager::Next() {
    GameManager::instance().selectedLevel(levelno);
    openThroughLoadingScreen(kGameplayBuildIndex, true);
}

void LevelSelectionManager::Back() { openThroughLoadingScreen(kGunShopBuildIndex, false); }
void LevelSelectionManager::UIButtonClick() { playClickSound(); }

}  // namespace game
