/*
 * Keeps a single clock for the whole program and answers time queries from it. Nothing here
 * advances time: clock() hands out the state for its caller to change, and the setters only check
 * and store settings. While inFixedStep is set, deltaTime(), unscaledDeltaTime(), time() and
 * timeSinceLevelLoad() answer with physics-step values.
 */
#include "platform/time/time.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace eng {

namespace {
Clock theClock;
}

Clock& clock() { return theClock; }
// Assigns over the same object, so references from clock() stay valid and see the defaults.
void resetClock() { theClock = Clock{}; }

float Time::deltaTime() { return theClock.inFixedStep ? theClock.fixedDeltaTime : theClock.deltaTime; }
float Time::unscaledDeltaTime() {
    return theClock.inFixedStep ? theClock.fixedDeltaTime : theClock.unscaledDeltaTime;
}
double Time::time() { return theClock.inFixedStep ? theClock.fixedTime : theClock.time; }
double Time::unscaledTime() { return theClock.unscaledTime; }
double Time::realtimeSinceStartup() { return theClock.realtime; }
double Time::timeSinceLevelLoad() { return time() - theClock.levelLoadTime; }
double Time::fixedTime() { return theClock.fixedTime; }
float Time::timeScale() { return theClock.timeScale; }
void Time::setTimeScale(float scale) {
    // The sign test alone would let NaN through, since NaN < 0 is false.
    if (!std::isfinite(scale) || scale < 0) {
        log::warning("Time scale must be a finite value of 0 or more; ignored " + std::to_string(scale));
        return;
    }
    theClock.timeScale = scale;
}
float Time::fixedDeltaTime() { return theClock.fixedDeltaTime; }
void Time::setFixedDeltaTime(float step) {
    if (!std::isfinite(step)) {
        log::warning("Physics step must be finite; ignored");
        return;
    }
    // A step of 0 or below is raised to the minimum rather than refused.
    theClock.fixedDeltaTime = step < kMinimumFixedDeltaTime ? kMinimumFixedDeltaTime : step;
}
int Time::maximumStepsPerFrame() { return theClock.maxStepsPerFrame; }
void Time::setMaximumStepsPerFrame(int steps) { theClock.maxStepsPerFrame = steps < 1 ? 1 : steps; }
uint64_t Time::frameCount() { return theClock.frameCount; }
bool Time::inFixedStep() { return theClock.inFixedStep; }
int Time::targetFrameRate() { return theClock.targetFrameRate; }
void Time::setTargetFrameRate(int fps) { theClock.targetFrameRate = fps; }

}  // namespace eng
