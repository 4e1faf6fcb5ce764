#pragma once
// AnimationSystem: advances every enabled Animator of one World: normal ones in the animation pass (after
// per-frame work, before lateUpdate), AnimatePhysics ones in each physics step, UnscaledTime ones in the
// animation pass by the unscaled frame time. Make it after its world and end it before the world ends.
#include <vector>

#include "platform/scene/engine_system.h"

namespace eng {

class World;
class Animator;

class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(World& world);  // adds itself to the world and takes in its animators
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem* of(const World* world);  // null when the world has none

    void onAnimationPass() override;
    void onFixedStep(float step) override;

    // Internal to the animation package (Animator enable and disable).
    void attach(Animator& animator);
    void detach(Animator& animator);

private:
    World& world_;
    std::vector<Animator*> animators_;
};

// Registers the animation data types (clips, controllers, avatars) and the Animator component.
void registerAnimationTypes();

}  // namespace eng
