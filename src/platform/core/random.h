#pragma once
// Seedable random numbers that come out the same on every run and every machine: the generator
// (xoshiro128**) and every conversion are our own integer and IEEE arithmetic, so a seed replays a
// play-through exactly. Gameplay draws from `gameRandom()`; particles and audio have streams of their
// own, so switching rendering or sound on or off never shifts a gameplay draw.
#include "platform/math/quat.h"
#include "platform/math/vec.h"

#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seedValue = 0) { seed(seedValue); }
    void seed(uint64_t seedValue);

    uint32_t nextU32();
    // [0, 1], both ends included.
    float value();
    // [min, max], both ends included (either order).
    float range(float min, float max);
    // [min, maxExclusive); equal bounds give min; reversed bounds give (maxExclusive, min].
    int range(int min, int maxExclusive);

    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();
    Vec3 onUnitSphere();
    Quat rotationUniform();

private:
    uint32_t boundedBelow(uint32_t bound);

    uint32_t state_[4] = {};
};

enum class EngineStream { Particles, Audio };

// The gameplay stream; the headless runner seeds it from --seed.
Random& gameRandom();
Random& engineRandom(EngineStream stream);

}  // namespace eng
