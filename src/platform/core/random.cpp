#include "platform/core/random.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

uint64_t splitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint32_t rotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Squared lengths below this are too short to give a direction reliably.
constexpr float kShortestDirection = 1e-6f;

}  // namespace

void Random::seed(uint64_t seedValue) {
    // Two consecutive splitmix outputs are never both zero, so the state is never all zero.
    const uint64_t a = splitMix64(seedValue);
    const uint64_t b = splitMix64(seedValue);
    state_[0] = static_cast<uint32_t>(a);
    state_[1] = static_cast<uint32_t>(a >> 32);
    state_[2] = static_cast<uint32_t>(b);
    state_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::nextU32() {
    const uint32_t result = rotateLeft(state_[1] * 5, 7) * 9;
    const uint32_t shifted = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = rotateLeft(state_[3], 11);
    return result;
}

float Random::value() {
    // 24 random bits over 2^24 - 1: exact in a float, and the top value is exactly 1.
    constexpr float kTop = 16777215.0f;
    return static_cast<float>(nextU32() >> 8) / kTop;
}

float Random::range(float min, float max) {
    const float drawn = min + (max - min) * value();
    return std::clamp(drawn, std::min(min, max), std::max(min, max));
}

// Uniform in [0, bound) without modulo bias (Lemire's multiply-and-reject).
uint32_t Random::boundedBelow(uint32_t bound) {
    uint64_t product = uint64_t{nextU32()} * bound;
    if (static_cast<uint32_t>(product) < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (static_cast<uint32_t>(product) < threshold) product = uint64_t{nextU32()} * bound;
    }
    return static_cast<uint32_t>(product >> 32);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive == min) return min;
    const int64_t span = int64_t{maxExclusive} - min;
    const int64_t offset = boundedBelow(static_cast<uint32_t>(span > 0 ? span : -span));
    return static_cast<int>(span > 0 ? min + offset : min - offset);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (sqrLength(v) <= 1.0f) return v;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const Vec2 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (sqrLength(v) <= 1.0f) return v;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        const Vec3 v = insideUnitSphere();
        const float squared = sqrLength(v);
        if (squared >= kShortestDirection) return v / std::sqrt(squared);
    }
}

// A point drawn uniformly inside the 4D unit ball and pushed onto its surface is a uniform unit
// quaternion, that is a uniform rotation (no trigonometry, so it matches across machines too).
Quat Random::rotationUniform() {
    for (;;) {
        const Vec4 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        const float squared = dot(v, v);
        if (squared > 1.0f || squared < kShortestDirection) continue;
        const Vec4 unit = v / std::sqrt(squared);
        return Quat{unit.x, unit.y, unit.z, unit.w};
    }
}

Random& gameRandom() {
    static Random stream(0x67616d65);  // "game"
    return stream;
}

Random& engineRandom(EngineStream stream) {
    static Random particles(0x70617274);  // "part"
    static Random audio(0x61756469);      // "audi"
    return stream == EngineStream::Particles ? particles : audio;
}

}  // namespace eng
