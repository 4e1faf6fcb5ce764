/*
 * Steps a pool of particles on the CPU and turns the survivors into camera-facing quads. update()
 * passes the frame time to simulate(), which ages and moves the live particles, then emits by rate
 * and by burst, then refits the bounds. Emission comes after the movement, so a particle born in
 * simulate() is first drawn at age 0 where it was born. Changes to the pool only set meshDirty_;
 * mesh() does the rebuild when asked. play() arms finishPending_, and finishOnce() uses it up when
 * the system has stopped and its pool is empty.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/render/enabled_list.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;

// A direction within `angle` degrees of +Z, uniform over that cap of the sphere.
Vec3 coneDirection(Random& random, float angle) {
    const float cosMax = std::cos(mathf::clamp(angle, 0.0f, 180.0f) * mathf::kDeg2Rad);
    // Equal steps in the cosine cover equal areas of a sphere, so drawing the cosine rather than
    // the angle avoids crowding at the axis. For 60 degrees cosMax is 0.5, and a draw of 0.5 gives
    // 0.75, about 41 degrees off the axis and not 30.
    const float cosTheta = 1 - random.value() * (1 - cosMax);
    // Rounding can push the difference just below zero, where sqrt would give NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random.value() * 2 * mathf::kPi;
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

}  // namespace

void ParticleSystem::onEnable() {
    detail::addEnabled(this);
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    detail::removeEnabled(this);
    playing_ = false;
    finishPending_ = false;  // switched off from outside: not a finish
    clear();
    visible_ = false;
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

// Restarting after stop() keeps particles that are still alive: only the clock, the carry and the
// random seed start over.
void ParticleSystem::play() {
    if (playing_) return;
    // A negative maxParticles must become 0 before the cast, or it would turn into a huge unsigned
    // size.
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    random_.seed(engineRandom(EngineStream::Particles).nextU32());
    playing_ = true;
    cycleStarting_ = true;
    finishPending_ = true;
    time_ = 0;
    rateCarry_ = 0;
}

// finishPending_ stays set, so the stop action still runs in the simulate() call that finds the
// pool empty.
void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() {
    particles_.clear();
    meshDirty_ = true;
}

void ParticleSystem::emit(int count) {
    const Mat4& toWorld = transform().localToWorldMatrix();
    const Quat rotation = transform().rotation();
    // Whatever does not fit under maxParticles is dropped, not postponed. A zero or negative count
    // emits nothing.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) emitOne(toWorld, rotation);
    meshDirty_ = true;
}

void ParticleSystem::emitOne(const Mat4& toWorld, const Quat& rotation) {
    Particle p;
    const Vec3 velocity = coneDirection(random_, coneAngle) * startSpeed;
    // World particles take the object's position and rotation once, at birth, so moving the object
    // later leaves them behind. Local ones get theirs from drawMatrix() at draw time.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = translationOf(toWorld);
        p.velocity = rotation * velocity;
    } else {
        p.velocity = velocity;
    }
    p.color = startColor;
    p.size = startSize;
    // The floor keeps the division by lifetime in mesh() away from zero.
    p.lifetime = std::max(startLifetime, 1e-4f);
    particles_.push_back(p);
}

// The range excludes `from` and includes `to`, so neighbouring steps neither repeat nor miss a
// burst: one at 0.5 fires in the step 0.4 to 0.5 and not in 0.5 to 0.6. Passing -1 as `from` lets
// in bursts at time 0.
void ParticleSystem::emitBurstsBetween(float from, float to) {
    if (!emissionEnabled) return;
    for (const ParticleBurst& b : bursts)
        if (b.time > from && b.time <= to) emit(b.count);
}

void ParticleSystem::simulate(float seconds) {
    // NaN slips through the first comparison, so the finite test has to catch it. A zero step
    // changes nothing, not even a pending finish.
    if (seconds <= 0 || !std::isfinite(seconds)) return;
    // Reached with a finish still pending when the system was stopped and cleared between two
    // steps.
    if (!isAlive()) {
        finishOnce();
        return;
    }

    // Gravity pulls down the world; local particles feel it turned into the object's frame.
    Vec3 gravity{0, -kGravity * gravityModifier, 0};
    if (simulationSpace == ParticleSimulationSpace::Local) gravity = inverse(transform().rotation()) * gravity;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The particle moved into slot i has not been stepped yet, so `i` must not advance
            // here.
            p = particles_.back();  // order does not matter: the pool stays packed
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }
    meshDirty_ = true;

    if (playing_) {
        const float cycle = std::max(duration, 1e-3f);
        if (emissionEnabled) {
            // The carry keeps the rate exact over uneven frames. At 10 per second, a step of 0.25
            // s gives 2.5, so 2 are emitted and 0.5 is kept; the next such step reaches 3.0 and
            // emits 3.
            rateCarry_ += std::max(0.0f, rateOverTime) * seconds;
            const int due = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(due);
            emit(due);
        }
        // A new cycle's bursts at time 0 come out in its first step.
        float from = cycleStarting_ ? -1.0f : time_;
        cycleStarting_ = false;
        time_ += seconds;
        // A step may cross the end of one cycle or several. With a cycle of 5, going from 4.9 to
        // 5.1 fires the bursts in (4.9, 5], wraps to 0.1, then fires those from 0 to 0.1 after the
        // loop.
        while (playing_ && time_ >= cycle) {
            emitBurstsBetween(from, cycle);
            if (!looping) {
                // Pinned to the end so that time() does not report the overshoot.
                time_ = cycle;
                playing_ = false;
                break;
            }
            time_ -= cycle;
            from = -1;  // the next cycle's bursts at 0 are due too
        }
        if (playing_) emitBurstsBetween(from, time_);
    }

    if (particles_.empty()) {
        localBounds_ = {};
        if (!playing_) finishOnce();
        return;
    }
    Vec3 lo = particles_[0].position, hi = lo;
    float largest = 0;
    for (const Particle& p : particles_) {
        lo = min(lo, p.position);
        hi = max(hi, p.position);
        // Age stays below lifetime, so the interpolated size cannot exceed the larger end of the
        // curve, and the bounds need no per-particle interpolation.
        largest = std::max(largest, p.size * std::max(sizeOverLifetime.start, sizeOverLifetime.end));
    }
    localBounds_ = Bounds::fromMinMax(lo, hi);
    localBounds_.expand(largest);
}

void ParticleSystem::finishOnce() {
    if (!finishPending_) return;
    // Dropped before the action runs, so a callback triggered by disabling or destroying the
    // object finds nothing pending.
    finishPending_ = false;
    switch (stopAction) {
        case ParticleStopAction::None: break;
        case ParticleStopAction::Disable: gameObject().setActive(false); break;
        case ParticleStopAction::Destroy:
            if (World* w = gameObject().world()) w->destroy(gameObject());
            break;
    }
}

const Mesh& ParticleSystem::mesh() {
    // Editing the size or colour curves does not mark the mesh dirty; the edit shows after the
    // next step that does.
    if (!meshDirty_) return *mesh_;
    meshDirty_ = false;
    {
        MeshRewrite out(*mesh_);
        for (const Particle& p : particles_) {
            const float t = p.age / p.lifetime;
            // Half the width, since the quad extends both ways from its centre: size 2 on a curve
            // from 1 to 0 gives 0.5 at mid-life, a quad 1 across.
            const float half = 0.5f * p.size * mathf::lerp(sizeOverLifetime.start, sizeOverLifetime.end, t);
            const Color color = p.color * lerp(colorOverLifetime.start, colorOverLifetime.end, t);
            addFacingQuad(out, p.position, {half, half}, color);
        }
    }
    mesh_->name = "Particles";
    return *mesh_;
}

const Material& ParticleSystem::drawMaterial() {
    const bool additive = blendMode == ParticleBlend::Additive;
    if (!material) material = ownMaterial_ = makeFacingMaterial(softDotTexture(), additive, "Particles");
    // Refreshed on each call so that a changed blendMode reaches the built-in material. A material
    // supplied by the user keeps its own setting.
    if (material == ownMaterial_) ownMaterial_->setFloat(kAdditiveBlend, additive ? 1.0f : 0.0f);
    return *material;
}

Mat4 ParticleSystem::drawMatrix() const {
    return simulationSpace == ParticleSimulationSpace::Local ? transform().localToWorldMatrix() : Mat4::identity();
}

Bounds ParticleSystem::worldBounds() const {
    if (simulationSpace == ParticleSimulationSpace::World) return localBounds_;
    return transformBounds(transform().localToWorldMatrix(), localBounds_);
}

}  // namespace eng
