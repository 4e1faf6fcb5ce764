#pragma once
// ParticleSystem component: a CPU emitter of camera-facing quads, drawn in one draw per emitter.
// Particles leave the object's origin along its +Z, spread within `coneAngle`, at `startSpeed`, fall with
// `gravityModifier` × 9.81 m/s², and live `startLifetime` seconds while their size and colour follow the
// two-key curves over their life. Emission is a rate per second plus bursts at set times of each
// `duration` cycle; `looping` repeats the cycle. Particles live in a pool sized `maxParticles` when the
// system plays, so a running effect allocates nothing per frame for its particles.
//
// Pooled effects: deactivating the object stops and clears the system, and with `playOnAwake` each
// activation plays it again from the start. Random draws come from the engine's particle stream (one
// seed per play), so headless runs repeat exactly and gameplay draws never shift.
#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/render/billboard_mesh.h"
#include "platform/scene/component.h"

namespace eng {

enum class ParticleSimulationSpace { Local, World };  // Local: particles move with the object
enum class ParticleBlend { Alpha, Additive };
// What the object does once a non-looping system has finished and its last particle died.
enum class ParticleStopAction { None, Disable, Destroy };

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 30;
};

// Multipliers over a particle's life, from birth (start) to death (end).
struct ParticleSizeOverLifetime {
    float start = 1;
    float end = 1;
};
struct ParticleColorOverLifetime {
    Color start = Color::white();
    Color end = Color::white();
};

class ParticleSystem : public Component {
public:
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;          // world units across
    Color startColor = Color::white();  // read at each birth, so a change shows on new particles
    float gravityModifier = 0;
    float coneAngle = 25;  // degrees from +Z; 0 emits straight ahead
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    bool emissionEnabled = true;  // off: no rate and no bursts; live particles carry on
    float rateOverTime = 10;      // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleBlend blendMode = ParticleBlend::Alpha;
    ParticleStopAction stopAction = ParticleStopAction::None;
    std::shared_ptr<Material> material;  // null: a soft dot blended by `blendMode`

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Starts the cycle from the beginning when stopped; a playing system carries on.
    void play();
    // Stops emitting; live particles finish their lives.
    void stop();
    // Removes the live particles.
    void clear();
    // Emits `count` particles now, playing or not.
    void emit(int count);
    // Advances the system by `seconds` (the per-frame update does this with the frame time).
    void simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    // For the renderer: the quads of the live particles (rebuilt when they changed), drawn with
    // drawMaterial() and drawMatrix(); worldBounds() holds every quad.
    const Mesh& mesh();
    const Material& drawMaterial();
    Mat4 drawMatrix() const;
    Bounds worldBounds() const;
    bool hasGeometry() const { return !particles_.empty(); }
    bool isVisible() const { return visible_; }

private:
    friend struct FrameBuilder;
    struct Particle {
        Vec3 position;  // in the simulation space
        Vec3 velocity;
        Color color;
        float size = 1;
        float age = 0;
        float lifetime = 1;
    };

    void emitOne(const Mat4& toWorld, const Quat& rotation);
    void emitBurstsBetween(float from, float to);
    void finishOnce();  // the stop action, once per play

    std::vector<Particle> particles_;
    Random random_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    std::shared_ptr<Material> ownMaterial_;
    Bounds localBounds_{};  // of the particles, in the simulation space
    float time_ = 0;
    float rateCarry_ = 0;  // fraction of a particle owed by the rate
    bool playing_ = false;
    bool cycleStarting_ = false;
    bool finishPending_ = false;  // played since the stop action last ran
    bool meshDirty_ = true;
    bool visible_ = false;
};

}  // namespace eng
