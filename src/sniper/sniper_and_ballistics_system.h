#pragma once
#include <memory>
// The scene's ballistics: fires simulated rifle bullets from the muzzle transform, publishes every hit
// as a BulletPoint through static events, offers the scope's zero distances and, when a shot is bound
// for a bullet-time target, replays it as a slowed flight for the bullet-time camera.
//
// Real shots take game time: each frame flies as many 0.01 s steps as the frame's game time covers,
// the tracer moves along the step in flight, and a hit is published once the flight has reached it.
// Several shots fly side by side.
#include "platform/core/event.h"
#include "platform/scene/asset.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"
#include "sniper/ballistics/bullet_flight.h"
#include "sniper/ballistics/bullet_point.h"
#include "sniper/ballistics/bullet_properties.h"
#include "sniper/ballistics/bullet_time_utility.h"
#include "sniper/ballistics/environment_properties.h"
#include "sniper/ballistics/ray_query.h"
#include "sniper/ballistics/zero_distances.h"
#include "sniper/object_pooler.h"
#include "sniper/singleton.h"

#include <vector>

namespace game {

class SniperAndBallisticsSystem : public Singleton<SniperAndBallisticsSystem>, public ZeroDistances {
public:
    static constexpr const char* kSingletonExistsError =
        "Ballistics and Sniper System singleton already exists in the scene, deleting object.";
    static constexpr int MAX_ITERATION_AFTERBTIMETARGET = 5;
    static constexpr float BT_GENERALTIMESCALE = 0.01f;

    using BulletHitEvent = eng::Event<const BulletPoint&>;
    // bullet object, target, the replayed path, distance from the muzzle to the target
    using BulletTimeStartEvent = eng::Event<eng::Transform*, eng::Transform*, const std::vector<BulletPoint>&, float>;
    using BulletTimeUpdateEvent = eng::Event<float, float>;  // distance travelled, total distance
    using BulletTimeEndEvent = eng::Event<>;
    using ZeroDistanceEvent = eng::Event<>;
    using BulletPropertiesEvent = eng::Event<const BulletProperties&>;

    static inline BulletHitEvent ENormalHit, EPenetrationInHit, EPenetrationOutHit, ERicochetHit, EAnyHit;
    static inline BulletTimeStartEvent EBulletTimeStarted;
    static inline BulletTimeUpdateEvent EBulletTimeUpdated;
    static inline BulletTimeEndEvent EBulletTimePathFinished, EBulletTimeEnded;
    static inline ZeroDistanceEvent EZeroDistanceChanged;
    static inline BulletPropertiesEvent EBulletActivated;  // for the scope; nothing here raises it yet

    // Written by the bullet-time camera while a replay runs.
    float BulletTimeVirtualTimescale = 1.0f;
    float BulletTimeWaitBeforeResettingTimescale = 1.0f;  // real seconds
    float BulletTimeWaitBeforeEnding = 1.0f;              // real seconds
    bool BulletTimeSkipPoint = false;

    eng::Ref<eng::GameObject> FireTransform;
    int m_rayMask = -1;  // layers the bullet rays test, for the physics scene's rays
    eng::Asset<EnvironmentProperties> m_environmentProperties;  // replaced by a private copy at creation
    eng::Ref<eng::GameObject> m_fireTransform;                  // the muzzle
    bool m_bulletTimeEnabled = false;
    float m_btChance = 1.0f;
    float m_btMinDistance = 90;
    bool m_tracersEnabled = true;
    eng::Ref<ObjectPooler> m_tracerPooler;
    float m_tracerChance = 1.0f;
    float m_enableTracerAfterTime = 0.1f;
    bool m_drawBulletTrajectory = true;  // editor diagnostics, no effect in the game
    bool m_drawHits = true;
    float m_debugRaysDuration = 10;
    bool m_enableInGameTrajectoryDebug = false;
    float m_trajectoryRendererDisableAfter = 5.0f;
    eng::Ref<ObjectPooler> m_trajectoryRendererPooler;
    bool m_isBulletTimeRunning = false;

    // Fires one shot from the muzzle. With a bullet-time bullet object the shot may first be flown at
    // once to look for a bullet-time target, and is then replayed instead of flown.
    void FireBallisticsBullet(const eng::Asset<BulletProperties>& properties, eng::Transform* bulletTimeTransform,
                              eng::Transform* bulletTimeBullet);
    void ActivateBullet(BulletProperties& properties);
    // Replays `bulletPath` as a slowed flight of the bullet object from the bullet-time fire transform
    // to the target. Refused while a replay runs; a path of fewer than two points is refused with a
    // warning. True when the replay began.
    bool BulletTime(const std::vector<BulletPoint>& bulletPath, eng::Transform* bulletTimeFireTransform,
                    eng::Transform* bulletTransform, eng::Transform* hitTarget);
    // The muzzle becomes the scene's player camera.
    void AdfireTransform();

    void CycleZeroDistanceUp();
    void CycleZeroDistanceDown();

    bool BulletTimeRunning() const { return m_isBulletTimeRunning; }
    bool UseInGameTrajectory() const { return m_enableInGameTrajectoryDebug; }
    void UseInGameTrajectory(bool use) { m_enableInGameTrajectoryDebug = use; }
    bool UseTracers() const { return m_tracersEnabled; }
    void UseTracers(bool use) { m_tracersEnabled = use; }
    bool UseBulletTime() const { return m_bulletTimeEnabled; }
    void UseBulletTime(bool use) { m_bulletTimeEnabled = use; }
    float BulletTimeChance() const { return m_btChance; }
    void BulletTimeChance(float chance) { m_btChance = chance; }
    EnvironmentProperties& GlobalEnvironmentProperties() const { return *m_environmentProperties; }

    // The physics scene's rays (null: nothing is struck). Must outlive the shots in flight.
    void SetRayQuery(const RayQuery* rays);

    static void CheckForHitEvents(const BulletPoint& point);

    void update() override;

protected:
    void singletonAwake() override;
    void singletonDestroy() override;

private:
    struct Shot {
        eng::Asset<BulletProperties> bullet;  // keeps the bullet type alive while it flies
        BulletFlight flight;
        FlightStep step;  // the step being flown
        bool stepPending = false;
        double elapsed = 0;    // game seconds since the shot
        double stepStart = 0;  // flight time at the start of the pending step
        uint64_t firedFrame = 0;
        eng::Ref<eng::GameObject> tracer;
        bool tracerShown = false;
        int stepsFlown = 0;
        eng::Ref<eng::GameObject> pathLine;
        double pathLineHideAt = -1;  // game time; set once the flight is over
    };

    void fireRealShot(const eng::Asset<BulletProperties>& properties, const Muzzle& muzzle);
    Shot& takeShotSlot(const eng::Asset<BulletProperties>& properties);
    void checkForBulletTime(const eng::Asset<BulletProperties>& properties, const Muzzle& muzzle,
                            eng::Transform* bulletTimeTransform, eng::Transform* bulletTimeBullet);
    // Flies what the frame's game time covers; false once the shot is over.
    bool advance(std::size_t index, double frameTime);
    void beginStep(Shot& shot);
    void endShot(Shot& shot);
    eng::Sequence replay(eng::Ref<eng::GameObject> fireObject, eng::Ref<eng::GameObject> bullet,
                         eng::Ref<eng::GameObject> target);
    void restoreTimescale();

    const RayQuery* m_rays = nullptr;
    std::unique_ptr<RayQuery> m_physicsRays;  // the default rays over the scene's physics
    // Shots in flight are the first m_shotsInFlight slots. Slots are reused rather than destroyed, so a
    // new shot keeps the old slot's storage (the bullet asset's path among it) and allocates nothing.
    std::vector<Shot> m_shots;
    std::size_t m_shotsInFlight = 0;
    std::vector<BulletPoint> m_bulletPath;  // the bullet-time check's points, reused between shots
    std::vector<BulletPoint> m_replayPath;  // the path being replayed
    bool m_replayTimescaleSet = false;
    SavedTimescale m_replaySaved{};
};

}  // namespace game
