/*
 * Plays a timeline by advancing a clock and applying it to objects looked up beforehand. play()
 * binds the targets; after that update() moves `time_`, evaluate() sets transforms and
 * activations, and fireCallsUpTo() delivers the calls that have come due. The target lists match
 * the timeline's tracks index by index, and `nextCall_` is the first call not yet fired. A called
 * method may itself play or stop this director, which `run_` makes noticeable.
 */
#include "platform/cinema/timeline_director.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_core.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace eng {


void TimelineDirector::onEnable() {
    if (playOnEnable) play();
}

void TimelineDirector::onDisable() { playing_ = false; }

void TimelineDirector::warnOnce(const std::string& what, const std::string& name) {
    // The line break keeps kind and name apart in the key. Keys are kept across plays, so a
    // looping or replayed timeline does not repeat its warnings.
    const std::string key = what + '\n' + name;
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    log::warning("TimelineDirector \"" + gameObject().name() + "\" (" + timeline.path() + "): no " + what + " \"" +
                 name + "\"; skipped");
}

// An empty path means the director's own object.
GameObject* TimelineDirector::resolve(const std::string& path) {
    if (path.empty()) return &gameObject();
    if (Transform* below = transform().find(path)) return &below->gameObject();
    if (GameObject* inScene = gameObject().world() ? gameObject().world()->find(path) : nullptr) return inScene;
    warnOnce("object", path);
    return nullptr;
}

void TimelineDirector::bind() {
    const Timeline& t = *timeline;
    transformTargets_.clear();
    activationTargets_.clear();
    callTargets_.clear();
    // A failed lookup still adds an empty entry, which keeps the later targets at the index of
    // their track.
    for (const TransformCurves& track : t.transforms) transformTargets_.emplace_back(resolve(track.path));
    for (const TimelineActivation& a : t.activations) activationTargets_.emplace_back(resolve(a.path));
    for (const TimelineCall& c : t.calls) callTargets_.emplace_back(resolve(c.path));
}

void TimelineDirector::play() {
    if (!timeline) {
        warnOnce("timeline", "timeline");
        return;
    }
    bind();
    // Changed before a call can fire, so a firing loop further up the stack sees that its run is
    // over.
    ++run_;
    time_ = 0;
    nextCall_ = 0;
    playing_ = true;
    // Objects take their first pose before the calls at time 0 run, so those methods see the scene
    // already set up.
    evaluate();
    fireCallsUpTo(0);
}

void TimelineDirector::pause() { playing_ = false; }

void TimelineDirector::resume() {
    // Does nothing at the end, where `time_` equals the length. After stop() it runs from 0 with
    // the targets of the last play().
    if (timeline && time_ < timeline->length) playing_ = true;
}

void TimelineDirector::stop() {
    ++run_;
    playing_ = false;
    time_ = 0;
    nextCall_ = 0;
}

void TimelineDirector::update() {
    if (!playing_ || !timeline) return;
    const Timeline& t = *timeline;
    time_ += Time::deltaTime();
    if (time_ >= t.length) {
        if (t.loop && t.length > 0) {
            // With length 10, a step from 9.9 to 10.2 first fires the calls left up to 10, then
            // wraps to 0.2; the code below fires those from 0 to 0.2.
            fireCallsUpTo(t.length);
            time_ = std::fmod(time_, t.length);
            nextCall_ = 0;
        } else {
            // Held exactly at the length, so the final pose is the end of the curves and calls
            // placed right at the end still fire.
            time_ = t.length;
            playing_ = false;
        }
    }
    evaluate();
    fireCallsUpTo(time_);
}

void TimelineDirector::evaluate() {
    const Timeline& t = *timeline;
    for (size_t i = 0; i < t.transforms.size() && i < transformTargets_.size(); ++i) {
        GameObject* target = transformTargets_[i].get();
        if (!target) continue;
        const TrackSample s = sampleTrack(t.transforms[i], time_);
        Transform& tr = target->transform();
        // A channel the track does not animate keeps the value the object already has.
        if (s.hasPosition) tr.setLocalPosition(s.position);
        if (s.hasRotation) tr.setLocalRotation(s.rotation);
        if (s.hasScale) tr.setLocalScale(s.scale);
    }
    for (size_t i = 0; i < t.activations.size() && i < activationTargets_.size(); ++i) {
        GameObject* target = activationTargets_[i].get();
        const TimelineActivation& a = t.activations[i];
        // The end is exclusive: from 4 to 9, the object is on at 4 and off at 9.
        const bool active = time_ >= a.start && time_ < a.end;
        if (target && target->activeSelf() != active) target->setActive(active);
    }
}

void TimelineDirector::fireCallsUpTo(float seconds) {
    const Timeline& t = *timeline;
    const uint32_t run = run_;
    while (nextCall_ < t.calls.size() && t.calls[nextCall_].event.time <= seconds) {
        // Advanced before delivery, so a method that leads back here does not fire the same call
        // again.
        const size_t i = nextCall_++;
        GameObject* target = i < callTargets_.size() ? callTargets_[i].get() : nullptr;
        if (!target) continue;
        const AnimationEvent& e = t.calls[i].event;
        if (!deliverEvent(*target, e)) warnOnce("method", e.function);
        if (run_ != run) return;  // the call stopped or restarted the director
    }
}

}  // namespace eng
