#pragma once
// Helpers of the bullet code: the random draws, taken from the gameplay stream so a seed replays
// every shot, and the time scale of the bullet-time replay.
#include "platform/math/vec.h"

namespace game {

// The clock as it was before a replay slowed it.
struct SavedTimescale {
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float replayTimescale = 1;  // the scale the replay set
};

struct BulletTimeUtility {
    // -1 when a uniform value is at most 0.5, else 1.
    static float GetRandomNegation();
    // A uniform value between min and max with a random sign.
    static double GetRandomSignedRange(double min, double max);
    // Each component uniform in [min, max].
    static eng::Vec3 GetRandomVector(eng::Vec3 min, eng::Vec3 max);

    // Slows the game to `ts` and the physics step with it; returns what to restore.
    static SavedTimescale SetActualTimescale(float ts);
    // Restores the physics step, and the time scale only while it is still the replay's: a pause
    // opened during the replay stays paused.
    static void ResetActualTimescale(const SavedTimescale& saved);
    // The replay speed factor of the scene's ballistics system.
    static void SetVirtualTimescale(float ts);
    static void ResetVirtualTimescale();
};

}  // namespace game
