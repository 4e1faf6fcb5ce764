#pragma once
// Random helpers of the bullet code, drawn from the gameplay stream so a seed replays every shot.
namespace game {

struct BulletTimeUtility {
    // -1 when a uniform value is at most 0.5, else 1.
    static float GetRandomNegation();
    // A uniform value between min and max with a random sign.
    static double GetRandomSignedRange(double min, double max);
};

}  // namespace game
