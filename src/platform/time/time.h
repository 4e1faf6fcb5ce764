#pragma once
// Game clock: frame time, scaled and unscaled, the physics step and the frame counter.
// Read inside a physics step, deltaTime() is the physics step.
#include <cstdint>

namespace eng {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();          // scaled game time since start
    static double unscaledTime();  // unscaled time since start
    static double realtimeSinceStartup();  // wall clock; in headless runs it advances by the frame time
    static double timeSinceLevelLoad();
    static double fixedTime();
    static float timeScale();
    static void setTimeScale(float scale);  // negative or non-finite values are refused with a warning
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);  // kept at 1e-4 s or more; non-finite refused with a warning
    static int maximumStepsPerFrame();
    static void setMaximumStepsPerFrame(int steps);
    static uint64_t frameCount();
    static bool inFixedStep();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);  // -1 = as fast as the platform allows

    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kMinimumFixedDeltaTime = 1e-4f;
};

// The clock's state, advanced by the world's frame loop.
struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double levelLoadTime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    float timeScale = 1;
    float fixedDeltaTime = Time::kDefaultFixedDeltaTime;
    int maxStepsPerFrame = 8;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = 60;
};

Clock& clock();
void resetClock();

}  // namespace eng
