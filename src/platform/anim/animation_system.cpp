/*
 * Advances the attached animators of one world by the time step that suits each one's update mode.
 * A process-wide list of systems lets Animator::onEnable find its world's system through of;
 * enabling and disabling then go through attach and detach. Animators enabled before the system
 * exists are taken in by the constructor.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace eng {

namespace {
std::vector<AnimationSystem*>& animationSystems() {
    static std::vector<AnimationSystem*> systems;
    return systems;
}
}  // namespace

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    animationSystems().push_back(this);
    world_.addSystem(*this);
    std::vector<Animator*> existing;
    world_.findObjectsOfType(existing);
    for (Animator* a : existing)
        if (a->enabled()) attach(*a);
}

AnimationSystem::~AnimationSystem() {
    // Clears the back pointers so that a later Animator::onDisable does not call into a destroyed
    // system.
    for (Animator* a : animators_) a->system_ = nullptr;
    world_.removeSystem(*this);
    std::erase(animationSystems(), this);
}

AnimationSystem* AnimationSystem::of(const World* world) {
    for (AnimationSystem* s : animationSystems())
        if (&s->world_ == world) return s;
    return nullptr;
}

void AnimationSystem::attach(Animator& animator) {
    // Keeps an animator from being listed twice, which would advance it twice per pass.
    if (animator.system_ == this) return;
    animator.system_ = this;
    animators_.push_back(&animator);
}

void AnimationSystem::detach(Animator& animator) {
    animator.system_ = nullptr;
    std::erase(animators_, &animator);
}

// Animators may be enabled or disabled by the callbacks they run (events, IK), so the list is walked by
// index and re-read each time.
void AnimationSystem::onAnimationPass() {
    // Read once, so the whole pass uses the same step whatever the callbacks do.
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator& a = *animators_[i];
        if (a.updateMode == AnimatorUpdateMode::Normal) a.advance(scaled);
        else if (a.updateMode == AnimatorUpdateMode::UnscaledTime) a.advance(unscaled);
    }
}

void AnimationSystem::onFixedStep(float step) {
    for (size_t i = 0; i < animators_.size(); ++i)
        if (animators_[i]->updateMode == AnimatorUpdateMode::AnimatePhysics) animators_[i]->advance(step);
}

}  // namespace eng
