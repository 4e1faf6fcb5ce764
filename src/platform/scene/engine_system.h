#pragma once
// Engine facilities (input, physics, animation, rendering, audio, preferences) plug into the frame loop
// through these hooks. Systems run in the order of `priority` (lower first) within each hook.
namespace eng {

class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int priority() const { return 0; }
    virtual void onFrameStart() {}          // input and pointer events
    virtual void onBeforeFixedStep() {}          // before physics-step callbacks
    virtual void onFixedStep(float /*step*/) {}  // after physics-step callbacks: animators, simulation, contacts
    virtual void onAnimationPass() {}       // after per-frame work and scheduled calls, before after-frame work
    virtual void onRender() {}
    virtual void onFrameEnd() {}            // after end-of-frame waits: clear per-frame input, flush preferences
    virtual void onObjectRemoved(GameObject& /*object*/) {}
    virtual void onPause(bool /*paused*/) {}
    virtual void onQuit() {}
};

}  // namespace eng
