#pragma once
// Metro_LevelController: the open-world scene's level controller and scoreboard. At start it picks the
// live level from the shared progress counter, shows only that level's root, puts the player at its
// start, stops the menu music and schedules the ad object. Broken props and killed mission enemies add
// to `countDestroies`; when the count equals the live level's target the level's end point is shown.
#include <vector>

#include "missions/metro_level_info.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace game {

class Metro_LevelController : public eng::Component {
public:
    // The first controller created; empty once its scene is gone, so the next scene's controller takes over.
    static inline eng::Ref<Metro_LevelController> Instance;

    std::vector<METRO_LevelInfo> Metro_Levels;
    eng::Ref<eng::GameObject> player;  // the player character's root
    int Metro_Levelno = 0;             // the live level, settled at start
    eng::Ref<eng::GameObject> gunTrigger;  // weapon pick-up shown with the end point when an enemy's death completes the level
    int countDestroies = 0;                // counted destructions in this play of the scene
    eng::Ref<eng::GameObject> ADS_Object;  // inactive interstitial-ad object, shown a minute into the level

    static constexpr float kAdsDelaySeconds = 60;

    void awake() override;
    void start() override;

    // Moves the player to the live level's start (world position and rotation).
    void ActivePlayer();
    // Shows the live level's root and hides every other level's root.
    void ActiveLevel();
    // Removes the minimap marker of the live level's end point at once.
    void DestroyItem();
    void ActiveAds();

    // The live level, or null when the list has no entry at `Metro_Levelno`.
    const METRO_LevelInfo* liveLevel() const;
    // The level objective: the count equals the live level's target exactly (a count that went past the
    // target without being tested at equality stays unmet).
    bool objectiveMet() const;
    // Shows the live level's end point when the objective is met; true when it did. Called after every
    // counted destruction.
    bool revealEndPointIfMet();

private:
    // Sets the live level from the stored progress, kept inside the level list.
    void settleLevelNumber();
};

}  // namespace game
