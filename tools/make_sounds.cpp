// Synthesises the game's sound effects and music loops into WAV files (mono, 22.05 kHz, 16-bit):
//   make_sounds [output folder, default assets/audio]
// Everything is generated from oscillators, filtered noise and envelopes with a fixed seed, so the
// same files come out on every run. Music loops are mixed with wrap-around, so note tails spill over
// the loop point and the loop plays without a seam.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/wav_format.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPeak = 0.89f;  // about -1 dBFS

struct Sound {
    std::vector<float> samples;
    bool wraps = false;  // a loop: writes past the end come back in at the start

    explicit Sound(float seconds, bool loop = false)
        : samples(static_cast<std::size_t>(seconds * kRate)), wraps(loop) {}

    void add(std::size_t index, float value) {
        if (wraps) samples[index % samples.size()] += value;
        else if (index < samples.size()) samples[index] += value;
    }
};

float midiHz(int note) { return 440.0f * std::exp2((note - 69) / 12.0f); }

// Adds `seconds` of a voice starting at `start`; `voice(t)` gives the sample at t seconds into it.
void addVoice(Sound& sound, float start, float seconds, const std::function<float(float)>& voice) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < count; ++i) sound.add(first + i, voice(static_cast<float>(i) / kRate));
}

float decay(float t, float seconds) { return std::exp(-t / seconds); }
// A short fade-in so no voice starts with a click.
float attack(float t, float seconds = 0.004f) { return std::min(1.0f, t / seconds); }
float square(float phase) { return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f; }
float saw(float phase) { return 2.0f * std::fmod(phase, 1.0f) - 1.0f; }
float triangle(float phase) { return 4.0f * std::fabs(std::fmod(phase, 1.0f) - 0.5f) - 1.0f; }

// White noise through a one-pole low-pass; `brightness` 0..1 sets the cut-off.
std::function<float()> filteredNoise(eng::Random& random, float brightness) {
    return [&random, brightness, state = 0.0f]() mutable {
        state += brightness * (random.range(-1.0f, 1.0f) - state);
        return state;
    };
}

// Noise with its low end removed (hats, scrapes).
std::function<float()> hissNoise(eng::Random& random) {
    return [&random, last = 0.0f]() mutable {
        const float n = random.range(-1.0f, 1.0f);
        const float out = n - last;
        last = n;
        return out * 0.5f;
    };
}

void kick(Sound& s, float at, float level) {
    addVoice(s, at, 0.35f, [level, phase = 0.0f](float t) mutable {
        phase += (45.0f + 110.0f * decay(t, 0.03f)) / kRate;
        return level * std::sin(kTwoPi * phase) * decay(t, 0.12f) * attack(t, 0.002f);
    });
}

void snare(Sound& s, eng::Random& random, float at, float level) {
    auto noise = filteredNoise(random, 0.6f);
    addVoice(s, at, 0.25f, [=](float t) mutable {
        return level * (0.7f * noise() * decay(t, 0.06f) + 0.3f * std::sin(kTwoPi * 190.0f * t) * decay(t, 0.04f));
    });
}

void hat(Sound& s, eng::Random& random, float at, float level) {
    auto noise = hissNoise(random);
    addVoice(s, at, 0.08f, [=](float t) mutable { return level * noise() * decay(t, 0.015f); });
}

// A plucked or held note: `shape` is the oscillator, `release` the decay time.
void note(Sound& s, float at, float seconds, int midi, float level, float (*shape)(float), float release) {
    const float hz = midiHz(midi);
    addVoice(s, at, seconds + 4 * release, [=](float t) {
        const float gate = t < seconds ? 1.0f : decay(t - seconds, release);
        return level * shape(hz * t) * gate * attack(t, 0.01f);
    });
}

float sine(float phase) { return std::sin(kTwoPi * phase); }

// --- Effects ---------------------------------------------------------------

Sound click(eng::Random&) {
    Sound s(0.05f);
    addVoice(s, 0, 0.05f, [](float t) { return std::sin(kTwoPi * 2200.0f * t) * decay(t, 0.006f) * attack(t, 0.0005f); });
    addVoice(s, 0, 0.05f, [](float t) { return 0.5f * std::sin(kTwoPi * 900.0f * t) * decay(t, 0.01f); });
    return s;
}

Sound gunshot(eng::Random& random) {
    Sound s(0.7f);
    auto crack = filteredNoise(random, 0.9f);
    auto body = filteredNoise(random, 0.15f);
    addVoice(s, 0, 0.7f, [=](float t) mutable {
        return crack() * decay(t, 0.02f) + 1.6f * body() * decay(t, 0.12f) * attack(t, 0.001f);
    });
    kick(s, 0, 0.8f);
    return s;
}

Sound impact(eng::Random& random) {
    Sound s(0.35f);
    auto thud = filteredNoise(random, 0.25f);
    addVoice(s, 0, 0.35f, [=](float t) mutable { return thud() * decay(t, 0.05f); });
    addVoice(s, 0, 0.35f, [](float t) { return 0.6f * std::sin(kTwoPi * (90.0f + 60.0f * decay(t, 0.02f)) * t) * decay(t, 0.07f); });
    return s;
}

Sound reload(eng::Random& random) {
    Sound s(0.5f);
    for (float at : {0.0f, 0.32f}) {
        auto clack = filteredNoise(random, 0.8f);
        addVoice(s, at, 0.12f, [=](float t) mutable {
            return clack() * decay(t, 0.012f) + 0.4f * std::sin(kTwoPi * 1400.0f * t) * decay(t, 0.02f);
        });
    }
    return s;
}

// One second of an idling engine: 55 firing pulses a second with a 5 Hz throb, whole cycles only, so
// it loops seamlessly.
Sound engineLoop(eng::Random& random) {
    Sound s(1.0f, true);
    auto rumble = filteredNoise(random, 0.05f);
    addVoice(s, 0, 1.0f, [=](float t) mutable {
        const float throb = 0.75f + 0.25f * std::sin(kTwoPi * 5.0f * t);
        const float pulses = 0.6f * saw(55.0f * t) + 0.3f * square(27.5f * t) + 0.2f * std::sin(kTwoPi * 110.0f * t);
        return throb * pulses + 0.8f * rumble();
    });
    return s;
}

struct Surface {
    const char* name;
    float brightness;  // of the scuff noise
    float toneHz;      // a ringing body (metal) or 0
    float length;
};

Sound footstep(eng::Random& random, const Surface& surface) {
    Sound s(surface.length + 0.05f);
    auto scuff = filteredNoise(random, surface.brightness * random.range(0.85f, 1.15f));
    const float heel = random.range(0.9f, 1.1f);
    addVoice(s, 0, surface.length, [=](float t) mutable {
        float v = scuff() * decay(t, surface.length * 0.25f) * attack(t, 0.003f);
        v += 0.5f * std::sin(kTwoPi * 80.0f * heel * t) * decay(t, 0.02f);
        if (surface.toneHz > 0) v += 0.25f * std::sin(kTwoPi * surface.toneHz * heel * t) * decay(t, 0.08f);
        return v;
    });
    return s;
}

Sound levelComplete(eng::Random&) {
    Sound s(1.6f);
    const int rising[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i) note(s, 0.12f * i, 0.1f, rising[i], 0.35f, square, 0.05f);
    for (int n : {72, 76, 79}) note(s, 0.5f, 0.6f, n, 0.25f, triangle, 0.2f);
    return s;
}

Sound levelFail(eng::Random&) {
    Sound s(1.8f);
    const int falling[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) note(s, 0.3f * i, 0.25f, falling[i], 0.4f, saw, 0.05f);
    addVoice(s, 0.9f, 0.8f, [](float t) {
        const float hz = midiHz(64) * (1.0f + 0.01f * std::sin(kTwoPi * 6.0f * t));  // a sagging, wobbling last note
        return 0.4f * saw(hz * t) * decay(t, 0.35f) * attack(t, 0.01f);
    });
    return s;
}

// --- Music ---------------------------------------------------------------

// A relaxed four-bar loop for the menus: pads, a walking bass and a soft lead over a light beat.
Sound menuMusic(eng::Random& random) {
    constexpr float beat = 0.6f;  // 100 beats a minute
    Sound s(16 * beat, true);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};  // Am F C G
    const int lead[16] = {76, 74, 72, 74, 72, 69, 72, 71, 67, 69, 72, 76, 74, 71, 67, 71};
    for (int bar = 0; bar < 4; ++bar) {
        const float barStart = bar * 4 * beat;
        for (int n : chords[bar]) note(s, barStart, 4 * beat - 0.1f, n, 0.09f, triangle, 0.3f);
        for (int b = 0; b < 4; ++b) {
            note(s, barStart + b * beat, beat * 0.8f, chords[bar][b % 2 == 0 ? 0 : 2] - 12, 0.22f, triangle, 0.05f);
            if (b % 2 == 0) kick(s, barStart + b * beat, 0.35f);
            hat(s, random, barStart + (b + 0.5f) * beat, 0.12f);
        }
    }
    for (int i = 0; i < 16; ++i) note(s, i * beat, beat * 0.7f, lead[i], 0.12f, sine, 0.15f);
    return s;
}

// A driving four-bar loop for play: pulsing bass, stabs and a full beat.
Sound gameplayMusic(eng::Random& random) {
    constexpr float beat = 0.5f;  // 120 beats a minute
    Sound s(16 * beat, true);
    const int roots[4] = {45, 45, 41, 43};  // A A F G
    const int riff[8] = {69, 72, 69, 76, 74, 72, 69, 67};
    for (int bar = 0; bar < 4; ++bar) {
        const float barStart = bar * 4 * beat;
        for (int e = 0; e < 8; ++e) note(s, barStart + e * beat / 2, beat * 0.4f, roots[bar] - 12 * (e % 2), 0.2f, saw, 0.03f);
        for (int b = 0; b < 4; ++b) {
            kick(s, barStart + b * beat, 0.5f);
            if (b % 2 == 1) snare(s, random, barStart + b * beat, 0.35f);
            hat(s, random, barStart + b * beat + beat / 2, 0.15f);
        }
        if (bar % 2 == 1)
            for (int e = 0; e < 8; ++e) note(s, barStart + e * beat / 2, beat * 0.35f, riff[e], 0.1f, square, 0.04f);
    }
    return s;
}

std::string toWav(Sound sound) {
    // One-shots end with a 5 ms fade so a tail cut at the end does not click.
    if (!sound.wraps) {
        const std::size_t fade = std::min<std::size_t>(sound.samples.size(), kRate / 200);
        for (std::size_t i = 0; i < fade; ++i) sound.samples[sound.samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    float peak = 1e-6f;
    for (float v : sound.samples) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> pcm(sound.samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(sound.samples[i] / peak * kPeak * 32767.0f));
    return eng::encodeWav16(1, kRate, pcm);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "assets/audio";
    eng::Random random(20240611);  // fixed: the files must not change between runs

    struct Output {
        std::string file;
        std::function<Sound(eng::Random&)> make;
    };
    std::vector<Output> outputs = {
        {"click.wav", click},
        {"gunshot.wav", gunshot},
        {"impact.wav", impact},
        {"reload.wav", reload},
        {"engine_loop.wav", engineLoop},
        {"level_complete.wav", levelComplete},
        {"level_fail.wav", levelFail},
        {"music_menu.wav", menuMusic},
        {"music_gameplay.wav", gameplayMusic},
    };
    const Surface surfaces[] = {{"concrete", 0.7f, 0, 0.12f}, {"grass", 0.25f, 0, 0.18f}, {"metal", 0.8f, 1900, 0.2f}};
    for (const Surface& surface : surfaces)
        for (int variant = 1; variant <= 2; ++variant)
            outputs.push_back({std::string("footstep_") + surface.name + "_" + std::to_string(variant) + ".wav",
                               [surface](eng::Random& r) { return footstep(r, surface); }});

    int failures = 0;
    for (const Output& out : outputs) {
        const std::string path = folder + "/" + out.file;
        const std::string bytes = toWav(out.make(random));
        if (eng::writeFileAtomically(path, bytes)) eng::log::info("wrote " + path + " (" + std::to_string(bytes.size()) + " bytes)");
        else ++failures;
    }
    return failures == 0 ? 0 : 1;
}
