#pragma once
// Small animated scenes for the animation tests: clips and controllers built in code, and a world with an
// animation system holding one character.
#include <string>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/scene/world.h"

namespace animtest {

using eng::AnimationClip;
using eng::Asset;

constexpr double kFrame = 1.0 / 60;

// A clip that holds the child "Marker" at x = markerX (so a test reads blend weights off its pose).
inline Asset<AnimationClip> markerClip(float seconds, bool loop, float markerX) {
    AnimationClip clip;
    clip.length = seconds;
    clip.loop = loop;
    eng::TransformCurves track;
    track.path = "Marker";
    eng::addPositionKey(track, 0, {markerX, 0, 0});
    eng::addPositionKey(track, seconds, {markerX, 0, 0});
    clip.tracks.push_back(track);
    clip.prepare();
    return Asset<AnimationClip>::create(std::move(clip));
}

inline eng::AnimatorState clipState(std::string name, Asset<AnimationClip> clip) {
    eng::AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    return s;
}

inline eng::AnimatorController oneStateController(Asset<AnimationClip> clip, bool ikPass = false) {
    eng::AnimatorController c;
    eng::AnimatorLayer layer;
    layer.name = "Base";
    layer.ikPass = ikPass;
    layer.states.push_back(clipState("Main", std::move(clip)));
    c.layers.push_back(std::move(layer));
    return c;
}

// A world with an animation system and a character object "Hero" that has a child "Marker".
struct Scene {
    eng::World world;
    eng::AnimationSystem animation{world};
    eng::GameObject& hero = world.createObject("Hero");
    eng::GameObject& marker = world.createObject("Marker", &hero.transform());

    Scene() { eng::registerAnimationTypes(); }

    eng::Animator& animate(eng::AnimatorController controller) {
        auto* a = hero.addComponent<eng::Animator>();
        a->controller = Asset<eng::AnimatorController>::create(std::move(controller));
        return *a;
    }
    void run(int frames, double frame = kFrame) {
        for (int i = 0; i < frames; ++i) world.tick(frame);
    }
};

}  // namespace animtest
