/*
 * Sets up an open-world level from the stored progress number: the number is settled first, then
 * the player is moved to the start point, the level roots are switched, the music is stopped and
 * the ads object is scheduled. Later steps find the current level through liveLevel, which gives
 * null for an index outside the list. Once the destroyed count matches the level's target, its end
 * point can be revealed.
 */
#include "missions/metro_level_controller.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "flow/bg_music_script.h"
#include "flow/game_enums.h"
#include "missions/minimap_markers.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace game {

void Metro_LevelController::awake() {
    // An Instance already set is left alone; a later controller still runs its own start.
    if (!Instance) Instance = this;
}

void Metro_LevelController::start() {
    settleLevelNumber();
    if (Metro_Levels.empty()) {
        eng::log::error("Metro_LevelController: the scene lists no levels; no level is played");
    } else {
        ActivePlayer();
        ActiveLevel();
    }
    if (BGMUSICScript* music = BGMUSICScript::Instance.get()) music->StopMusic();
    // The method is given by text name, so the compiler will not catch a rename of ActiveAds here.
    invoke("ActiveAds", kAdsDelaySeconds);
}

void Metro_LevelController::settleLevelNumber() {
    const std::string_view key = gameEnumKey(GameEnums::CompletedLevel);
    if (!eng::prefs().hasKey(key)) {
        Metro_Levelno = 0;
        return;
    }
    eng::log::info("playerPref value= " + std::to_string(Metro_Levelno));
    Metro_Levelno = eng::prefs().getInt(key);
    // The counter is shared with the sniper mode and may run past the open-world levels (or be damaged):
    // play the nearest level rather than index past the list.
    const int count = static_cast<int>(Metro_Levels.size());
    // With 5 levels a stored 7 becomes 4 and a stored -2 becomes 0. An empty list is left out
    // because its upper bound would be -1, below the lower bound that clamp is given.
    if (count > 0 && (Metro_Levelno < 0 || Metro_Levelno >= count)) {
        const int nearest = std::clamp(Metro_Levelno, 0, count - 1);
        eng::log::warning("Metro_LevelController: stored level " + std::to_string(Metro_Levelno) +
                          " is outside the " + std::to_string(count) + " levels; playing level " +
                          std::to_string(nearest));
        Metro_Levelno = nearest;
    }
    eng::log::info("Metro_Levelno value= " + std::to_string(Metro_Levelno));
}

const METRO_LevelInfo* Metro_LevelController::liveLevel() const {
    // The negative test comes before the cast, which would turn -1 into a huge index. The returned
    // pointer goes into Metro_Levels, so it must not be held while the list changes.
    if (Metro_Levelno < 0 || static_cast<std::size_t>(Metro_Levelno) >= Metro_Levels.size()) return nullptr;
    return &Metro_Levels[static_cast<std::size_t>(Metro_Levelno)];
}

void Metro_LevelController::ActivePlayer() {
    const METRO_LevelInfo* level = liveLevel();
    if (!level) return;
    eng::GameObject* start = level->PlayerPosition.get();
    eng::GameObject* body = player.get();
    if (!start || !body) {
        eng::log::error("Metro_LevelController: no player or no start point for level " +
                        std::to_string(Metro_Levelno) + "; the player stays where it is");
        return;
    }
    body->transform().setPositionAndRotation(start->transform().position(), start->transform().rotation());
}

void Metro_LevelController::ActiveLevel() {
    for (std::size_t i = 0; i < Metro_Levels.size(); ++i) {
        const bool live = static_cast<int>(i) == Metro_Levelno;
        if (live) eng::log::info("level value" + std::to_string(Metro_Levelno));
        // Every assigned root is set, not just the live one, so a level left switched on in the
        // scene is turned off.
        if (eng::GameObject* root = Metro_Levels[i].Level.get()) root->setActive(live);
    }
}

void Metro_LevelController::DestroyItem() {
    const METRO_LevelInfo* level = liveLevel();
    if (eng::GameObject* end = level ? level->endPoint.get() : nullptr) removeMinimapMarkersNow(*end);
}

void Metro_LevelController::ActiveAds() {
    if (eng::GameObject* ads = ADS_Object.get()) ads->setActive(true);
}

bool Metro_LevelController::objectiveMet() const {
    const METRO_LevelInfo* level = liveLevel();
    // The count must equal the target exactly: with a target of 3, both 2 and 4 give false.
    return level && countDestroies == level->missionTargets;
}

bool Metro_LevelController::revealEndPointIfMet() {
    if (!objectiveMet()) return false;
    // liveLevel cannot be null here, since objectiveMet is true only when a level was found. The
    // result is true even if that level has no end point assigned.
    if (eng::GameObject* end = liveLevel()->endPoint.get()) end->setActive(true);
    return true;
}

}  // namespace game
