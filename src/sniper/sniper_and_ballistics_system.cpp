/*
 * Turns a request to fire into either a flight spread over game frames or a slowed replay of a
 * path simulated in advance. FireBallisticsBullet checks the request and picks one of the two. A
 * real shot takes a slot in m_shots, and update flies it step by step, publishing a step's hit
 * only once the elapsed time has reached the end of that step. A replay is a coroutine over its
 * own copy of the path, and while m_isBulletTimeRunning is set no new shot is accepted. Two things
 * must come before firing: singletonAwake, which makes the environment object that every flight
 * reads, and ActivateBullet for the bullet in use.
 */
#include "sniper/sniper_and_ballistics_system.h"

#include "platform/physics/physics_world.h"
#include "sniper/physics_ray_query.h"

#include "platform/core/log.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "sniper/ballistics/shot_chances.h"
#include "sniper/bullet_path_line.h"
#include "sniper/no_ray_hits.h"

#include <algorithm>
#include <utility>

namespace game {
namespace {

constexpr std::size_t kShotCapacity = 16;   // shots in flight before the list grows
constexpr std::size_t kPathCapacity = 320;  // a full 3 s flight has 300 points, plus the steps after a target
constexpr double kTimeDust = 1e-9;
// The replayed bullet covers 360 units of path per real second at virtual time scale 1.
constexpr float kReplaySpeed = 360.0f;
// Largest gap, in scene units, between the target and a replayed leg that still counts as arrival.
constexpr float kPathFinishedDistance = 1.0f;

// Used whenever m_rays is null, so the flight functions can take a reference in every case.
const NoRayHits kNoRayHits;

// Position and heading are set before the object is activated, so a reused tracer does not come
// into view at its previous place.
void showFacing(eng::GameObject& object, eng::Vec3 position, eng::Vec3 direction) {
    eng::Transform& t = object.transform();
    t.setPosition(position);
    // A direction of almost no length has no usable heading, so the object then keeps its old
    // rotation.
    if (length(direction) > 0.00001f) t.setForward(direction);
    object.setActive(true);
}

// How close the bullet passed to `p` while flying from a to b.
float distanceToLeg(eng::Vec3 p, eng::Vec3 a, eng::Vec3 b) {
    const eng::Vec3 leg = b - a;
    const float legSquared = dot(leg, leg);
    // Projects p onto the leg and clamps to its ends. With a = (0,0,0), b = (4,0,0) and p =
    // (2,1,0) this gives 8 / 16 = 0.5 and a distance of 1; with p = (6,0,0) it gives 24 / 16 =
    // 1.5, clamped to 1, and a distance of 2 from b. A leg of zero length gives 0 and so the
    // distance to a.
    const float along = legSquared > 0 ? std::clamp(dot(p - a, leg) / legSquared, 0.0f, 1.0f) : 0.0f;
    return distance(p, a + leg * along);
}

void hide(eng::Ref<eng::GameObject>& ref) {
    if (eng::GameObject* object = ref.get()) object->setActive(false);
}

}  // namespace

void SniperAndBallisticsSystem::singletonAwake() {
    // Run-time wind changes must never touch the authored asset.
    m_environmentProperties =
        m_environmentProperties ? m_environmentProperties.copy() : eng::Asset<EnvironmentProperties>::create();
    // Only room is reserved here; takeShotSlot creates the slots when they are first needed.
    m_shots.reserve(kShotCapacity);
    m_bulletPath.reserve(kPathCapacity);
    m_replayPath.reserve(kPathCapacity);
    // With a physics scene, bullets fly against it unless something else was set up.
    if (!m_rays)
        if (const eng::PhysicsWorld* physics = eng::PhysicsWorld::of(gameObject().world())) {
            // The mask is read once, so a later change to m_rayMask does not reach this query. The
            // default of -1 converts to a value with all 32 bits set. m_physicsRays owns the query
            // and m_rays only points at it.
            m_physicsRays = std::make_unique<PhysicsRayQuery>(*physics, static_cast<uint32_t>(m_rayMask));
            m_rays = m_physicsRays.get();
        }
}

// beginStep reads the pointer for each step, so shots already in the air use the new query from
// their next step on. The caller keeps ownership.
void SniperAndBallisticsSystem::SetRayQuery(const RayQuery* rays) { m_rays = rays; }

// The game:: prefix selects the free function, which this member's name would otherwise hide. A
// bullet whose zero table is not calculated is refused by FireBallisticsBullet.
void SniperAndBallisticsSystem::ActivateBullet(BulletProperties& properties) {
    game::ActivateBullet(properties, m_zeroDistances, GlobalEnvironmentProperties().m_gravityInMetric);
}

// Picks the first live, active object in world order that carries the component. The type is
// looked up by its registered name, so this code needs no header of the camera. If the type is
// unknown or no object has it, m_fireTransform keeps its value and an error is logged.
void SniperAndBallisticsSystem::AdfireTransform() {
    const eng::TypeInfo* cameraType = eng::registry::findType("PlayerCameraController");
    if (cameraType != nullptr) {
        for (const auto& object : gameObject().world()->objects()) {
            if (!object->removed() && object->activeInHierarchy() && object->getComponent(*cameraType) != nullptr) {
                m_fireTransform = object.get();
                return;
            }
        }
    }
    eng::log::error("No PlayerCameraController in the scene, the fire transform is left as it was");
}

// The qualified call reaches the base class version instead of recursing. Listeners hear of a
// change only when the base reports one; the same goes for the Down variant.
void SniperAndBallisticsSystem::CycleZeroDistanceUp() {
    if (ZeroDistances::CycleZeroDistanceUp()) EZeroDistanceChanged.invoke();
}

void SniperAndBallisticsSystem::CycleZeroDistanceDown() {
    if (ZeroDistances::CycleZeroDistanceDown()) EZeroDistanceChanged.invoke();
}

// Raises the event for the kind of hit first and EAnyHit after it. A point of type None returns
// early, so EAnyHit is not raised for plain flight points.
void SniperAndBallisticsSystem::CheckForHitEvents(const BulletPoint& point) {
    switch (point.m_hitType) {
        case PointHitType::None:
            return;
        case PointHitType::Normal:
            ENormalHit.invoke(point);
            break;
        case PointHitType::PenetrationIn:
            EPenetrationInHit.invoke(point);
            break;
        case PointHitType::PenetrationOut:
            EPenetrationOutHit.invoke(point);
            break;
        case PointHitType::Ricochet:
            ERicochetHit.invoke(point);
            break;
    }
    EAnyHit.invoke(point);
}

void SniperAndBallisticsSystem::FireBallisticsBullet(const eng::Asset<BulletProperties>& properties,
                                                     eng::Transform* bulletTimeTransform,
                                                     eng::Transform* bulletTimeBullet) {
    // Requests made during a replay are dropped without a log entry.
    if (m_isBulletTimeRunning) return;
    if (!properties) {
        eng::log::error("Ballistics system was asked to fire without bullet properties, shot skipped");
        return;
    }
    if (!properties->IsZeroCalculated()) {
        eng::log::error(
            "Bullet properties have no zero distances calculated. Zero distances must be calculated with "
            "ActivateBullet when the scene starts.");
        return;
    }
    const eng::GameObject* muzzleObject = m_fireTransform.get();
    if (muzzleObject == nullptr) {
        eng::log::error("Ballistics system has no fire transform, shot skipped");
        return;
    }
    const eng::Transform& muzzleTransform = muzzleObject->transform();
    // The muzzle is captured once, so the bullet-time check and a real shot that follows it start
    // from the same place and direction.
    const Muzzle muzzle = muzzleFrom(muzzleTransform.position(), muzzleTransform.rotation());
    // A successful roll only earns a search for a target; checkForBulletTime may still end in a
    // real shot.
    const bool check = rollBulletTimeCheck(bulletTimeBullet != nullptr, m_bulletTimeEnabled,
                                           EBulletTimeStarted.hasSubscribers(), m_btChance);
    if (check) {
        checkForBulletTime(properties, muzzle, bulletTimeTransform, bulletTimeBullet);
    } else {
        fireRealShot(properties, muzzle);
    }
}

// Simulates the whole flight at once and replays it if it found a target. Without a target, or if
// BulletTime refuses, the shot is flown normally from the same muzzle, so the request still yields
// a shot.
void SniperAndBallisticsSystem::checkForBulletTime(const eng::Asset<BulletProperties>& properties, const Muzzle& muzzle,
                                                   eng::Transform* bulletTimeTransform,
                                                   eng::Transform* bulletTimeBullet) {
    BulletFlight flight =
        beginFlight(*properties, GlobalEnvironmentProperties(), muzzle, CurrentZeroDistance(), true, m_btMinDistance);
    m_bulletPath.clear();
    preSimulate(flight, m_rays != nullptr ? *m_rays : kNoRayHits, m_bulletPath);
    // The target is resolved through the world because the flight holds a handle rather than a
    // pointer; a handle that no longer resolves counts as no target.
    eng::GameObject* target = flight.targetFound ? gameObject().world()->resolve(flight.target) : nullptr;
    const bool replayed =
        target != nullptr && BulletTime(m_bulletPath, bulletTimeTransform, bulletTimeBullet, &target->transform());
    // BulletTime has copied the points by now, and clearing keeps the storage for the next check.
    m_bulletPath.clear();
    if (!replayed) fireRealShot(properties, muzzle);
}

bool SniperAndBallisticsSystem::BulletTime(const std::vector<BulletPoint>& bulletPath,
                                           eng::Transform* bulletTimeFireTransform, eng::Transform* bulletTransform,
                                           eng::Transform* hitTarget) {
    if (m_isBulletTimeRunning) return false;
    // The replay turns the bullet from the first point towards the second.
    if (bulletPath.size() < 2) {
        eng::log::warning("Bullet-time path has a single point, no replay");
        return false;
    }
    // The coroutine reads the path over many frames, while the caller's vector may be cleared
    // right after this call.
    m_replayPath = bulletPath;
    auto objectOf = [](eng::Transform* t) { return t != nullptr ? &t->gameObject() : nullptr; };
    startSequence(replay(objectOf(bulletTimeFireTransform), objectOf(bulletTransform), objectOf(hitTarget)));
    // The flag is set by the first statement of replay, so the result tells whether the sequence
    // really began running.
    return m_isBulletTimeRunning;
}

// Slots past m_shotsInFlight belong to finished shots and are reused first. With 2 slots and 1 in
// flight, slot 1 is taken; with both in flight a third is appended. Appending may move the list,
// so the returned reference must not be kept across a later shot.
SniperAndBallisticsSystem::Shot& SniperAndBallisticsSystem::takeShotSlot(
    const eng::Asset<BulletProperties>& properties) {
    if (m_shotsInFlight == m_shots.size()) m_shots.emplace_back();
    Shot& shot = m_shots[m_shotsInFlight++];
    // The slot starts afresh except for its bullet asset, whose storage the new one is copied into.
    eng::Asset<BulletProperties> kept = std::move(shot.bullet);
    shot = Shot{};
    shot.bullet = std::move(kept);
    shot.bullet = properties;
    return shot;
}

void SniperAndBallisticsSystem::fireRealShot(const eng::Asset<BulletProperties>& properties, const Muzzle& muzzle) {
    Shot& shot = takeShotSlot(properties);
    // The flight is started from the slot's own asset, which the shot holds until it ends, and not
    // from the caller's. The bullet-time arguments are left at their defaults, unlike in
    // checkForBulletTime.
    shot.flight = beginFlight(*shot.bullet, GlobalEnvironmentProperties(), muzzle, CurrentZeroDistance());
    // A hit listener can fire from inside update, and the new shot is then reached by the same
    // loop; this stamp keeps it from being advanced by time that passed before it was fired.
    shot.firedFrame = eng::Time::frameCount();

    if (rollTracer(false, m_tracersEnabled, m_tracerChance)) {
        if (ObjectPooler* pool = m_tracerPooler.get()) {
            shot.tracer = pool->GetPooledObject();
        } else {
            eng::log::error("Ballistics system has tracers on but no tracer pool, tracer skipped");
        }
        // With no delay the tracer is shown at the muzzle right here; otherwise beginStep shows it
        // later, at the origin of the step that passes the delay.
        if (eng::GameObject* tracer = shot.tracer.get(); tracer != nullptr && m_enableTracerAfterTime == 0) {
            showFacing(*tracer, toFloat(muzzle.position), toFloat(muzzle.forward));
            shot.tracerShown = true;
        }
    }
    if (m_enableInGameTrajectoryDebug) {
        if (ObjectPooler* pool = m_trajectoryRendererPooler.get()) {
            shot.pathLine = pool->GetPooledObject();
        } else {
            eng::log::error("Ballistics system has the in-game path line on but no path-line pool, line skipped");
        }
        // A pooled object may still hold the points of an earlier shot, so they are cleared before
        // it is activated.
        if (eng::GameObject* line = shot.pathLine.get()) {
            BulletPathLine* points = line->getComponent<BulletPathLine>();
            if (points == nullptr) points = line->addComponent<BulletPathLine>();
            points->clearPoints();
            points->reserve(kPathCapacity);
            line->setActive(true);
        }
    }
    // The first step leaves the muzzle at once.
    beginStep(shot);
}

// Computes the next step ahead of time but publishes nothing: a hit stays in shot.step until
// advance has used up the step's duration. When stepFlight returns false the flight is over and
// stepPending stays false.
void SniperAndBallisticsSystem::beginStep(Shot& shot) {
    shot.stepPending = stepFlight(shot.flight, m_rays != nullptr ? *m_rays : kNoRayHits, shot.step);
    if (!shot.stepPending) return;
    ++shot.stepsFlown;
    const FlightStep& step = shot.step;
    // The first step adds no point, so the line begins at the origin of the second; after three
    // steps it holds two points.
    if (eng::GameObject* line = shot.pathLine.get(); line != nullptr && shot.stepsFlown >= 2) {
        if (BulletPathLine* points = line->getComponent<BulletPathLine>())
            points->addPoint(toFloat(step.origin));
    }
    eng::GameObject* tracer = shot.tracer.get();
    if (tracer != nullptr && !shot.tracerShown && shot.flight.flightTime > m_enableTracerAfterTime) {
        showFacing(*tracer, toFloat(step.origin), toFloat(step.end - step.origin));
        shot.tracerShown = true;
    }
}

// Flies each step that the elapsed time covers, then places the tracer inside the unfinished one.
// With 0.01 s steps, 0.025 s elapsed completes the steps ending at 0.01 and 0.02 and leaves the
// tracer halfway along the third. The shot is addressed by index because a listener's new shot can
// move the list.
bool SniperAndBallisticsSystem::advance(std::size_t index, double frameTime) {
    m_shots[index].elapsed += frameTime;
    while (m_shots[index].stepPending) {
        Shot& shot = m_shots[index];
        const double stepEnd = shot.stepStart + shot.step.dt;
        if (shot.elapsed + kTimeDust < stepEnd) break;
        shot.stepStart = stepEnd;
        shot.stepPending = false;
        if (shot.step.hasPoint) {
            // Listeners receive this local copy, which stays valid even if the slot moves while
            // they run.
            const BulletPoint point = shot.step.point;
            CheckForHitEvents(point);  // a listener may fire again: the shot list may move
        }
        beginStep(m_shots[index]);
    }
    Shot& shot = m_shots[index];
    eng::GameObject* tracer = shot.tracerShown ? shot.tracer.get() : nullptr;
    if (tracer != nullptr && shot.stepPending) {
        const double along =
            shot.step.dt > 0 ? std::clamp((shot.elapsed - shot.stepStart) / shot.step.dt, 0.0, 1.0) : 1.0;
        tracer->transform().setPosition(toFloat(shot.step.origin + (shot.step.end - shot.step.origin) * along));
    }
    if (shot.stepPending) return true;
    // A negative hide time means the flight has only just ended, so endShot runs once. The slot
    // then stays occupied while its path line is displayed: ending at game time 12 with the
    // default 5 s, until 17. Without a line it is released at once.
    if (shot.pathLineHideAt < 0) endShot(shot);
    return shot.pathLine.get() != nullptr && eng::Time::time() < shot.pathLineHideAt;
}

void SniperAndBallisticsSystem::endShot(Shot& shot) {
    hide(shot.tracer);
    // The slot can outlive the flight while its line is shown, so it lets go of the tracer here.
    shot.tracer.reset();
    shot.pathLineHideAt = eng::Time::time() + m_trajectoryRendererDisableAfter;
}

void SniperAndBallisticsSystem::update() {
    const double frameTime = eng::Time::deltaTime();
    const uint64_t frame = eng::Time::frameCount();
    for (std::size_t i = 0; i < m_shotsInFlight;) {
        // A shot fired during this frame starts flying with the next one.
        if (m_shots[i].firedFrame == frame || advance(i, frameTime)) {
            ++i;
            continue;
        }
        if (eng::GameObject* line = m_shots[i].pathLine.get()) {
            if (BulletPathLine* points = line->getComponent<BulletPathLine>()) points->clearPoints();
            line->setActive(false);
        }
        // The last shot moves into the freed place and i is not increased, so that shot is still
        // advanced in this frame. With three in flight and slot 0 finished, slot 2 moves to 0 and
        // the count drops to 2. Swapping also preserves the finished slot's storage for reuse.
        std::swap(m_shots[i], m_shots[--m_shotsInFlight]);
    }
}

// Both replay and singletonDestroy call this; the flag makes a second call do nothing, so a time
// scale set since then is not overwritten.
void SniperAndBallisticsSystem::restoreTimescale() {
    if (!m_replayTimescaleSet) return;
    BulletTimeUtility::ResetActualTimescale(m_replaySaved);
    m_replayTimescaleSet = false;
}

void SniperAndBallisticsSystem::singletonDestroy() {
    // A replay cut short must not leave the game slowed.
    restoreTimescale();
    m_isBulletTimeRunning = false;
}

// Parameters are references to objects, resolved again after each wait, because an object may
// disappear while the replay is suspended. Up to the first co_await it runs straight through.
eng::Sequence SniperAndBallisticsSystem::replay(eng::Ref<eng::GameObject> fireObject, eng::Ref<eng::GameObject> bullet,
                                                eng::Ref<eng::GameObject> target) {
    m_isBulletTimeRunning = true;
    m_replaySaved = BulletTimeUtility::SetActualTimescale(BT_GENERALTIMESCALE);
    m_replayTimescaleSet = true;

    // The running flag makes BulletTime refuse a second path, which would otherwise overwrite this
    // one in mid-replay.
    std::vector<BulletPoint>& path = m_replayPath;
    eng::GameObject* bulletObject = bullet.get();
    eng::Transform* bulletTransform = bulletObject != nullptr ? &bulletObject->transform() : nullptr;
    if (bulletObject != nullptr) {
        bulletObject->setActive(true);
        // Reads two points, which BulletTime has checked for. It must come before the first origin
        // is moved below, so the heading is that of the simulated leg.
        const eng::Vec3 firstLeg = path[1].m_origin - path[0].m_origin;
        if (dot(firstLeg, firstLeg) >= 1e-10f) bulletTransform->setForward(firstLeg);
    }
    if (eng::GameObject* from = fireObject.get()) path[0].m_origin = from->transform().position();
    if (bulletTransform != nullptr) bulletTransform->setPosition(path[0].m_origin);

    const eng::Vec3 start = path[0].m_origin;
    eng::GameObject* targetObject = target.get();
    // Without a target object the end of the last leg stands in for its position.
    const eng::Vec3 targetPosition =
        targetObject != nullptr ? targetObject->transform().position() : path.back().m_endPoint;
    const float totalDistance = distance(start, targetPosition);
    EBulletTimeStarted.invoke(bulletTransform, targetObject != nullptr ? &targetObject->transform() : nullptr, path,
                              totalDistance);

    float pathLength = 0;
    for (const BulletPoint& point : path) pathLength += length(point.m_direction);
    // Written as a negation so that a length that is not a number also counts as zero.
    const bool zeroLength = !(pathLength > 0);
    if (zeroLength) eng::log::warning("Bullet-time path has no length, replay finished at once");

    bool firstFrame = true;
    bool pathFinished = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const eng::Vec3 origin = path[i].m_origin;
        const eng::Vec3 direction = path[i].m_direction;
        const eng::Vec3 next = origin + direction;
        // A leg of 7.2 units takes 7.2 / 360 = 0.02 s at virtual time scale 1, and 0.2 s at 0.1.
        const float duration = length(direction) / kReplaySpeed;
        eng::Vec3 position = next;
        if (eng::GameObject* b = bullet.get(); b != nullptr && length(direction) > 0)
            b->transform().setForward(direction);
        // Such a leg is finished without waiting for a frame. If BulletTimeSkipPoint stays set,
        // the remaining legs are all passed in the same frame.
        if (BulletTimeSkipPoint || zeroLength || !(duration > 0)) {
            if (eng::GameObject* b = bullet.get()) b->transform().setPosition(next);
            EBulletTimeUpdated.invoke(distance(start, next), totalDistance);
        } else {
            float j = 0;
            while (j < 1) {
                // Unscaled time is used because the replay has slowed the game clock. The very
                // first pass adds nothing, so the bullet is shown at its start before it moves.
                if (!firstFrame) j += eng::Time::unscaledDeltaTime() / duration * BulletTimeVirtualTimescale;
                firstFrame = false;
                position = origin + (next - origin) * std::clamp(j, 0.0f, 1.0f);
                if (eng::GameObject* b = bullet.get()) b->transform().setPosition(position);
                EBulletTimeUpdated.invoke(distance(start, position), totalDistance);
                co_await eng::nextFrame();
            }
        }
        const eng::GameObject* liveTarget = target.get();
        const eng::Vec3 targetNow = liveTarget != nullptr ? liveTarget->transform().position() : targetPosition;
        // A leg is metres long: the bullet has reached the target once a leg passed close by it.
        if (!pathFinished && distanceToLeg(targetNow, origin, position) <= kPathFinishedDistance) {
            pathFinished = true;
            EBulletTimePathFinished.invoke();
        }
        // As in real flight, the hit is published only after the bullet has covered its leg.
        CheckForHitEvents(path[i]);
    }

    if (eng::GameObject* b = bullet.get()) b->setActive(false);
    // The waits count real seconds, so the slowed clock does not stretch them. The game's time
    // scale comes back between the two waits, and the running flag is cleared last, so a shot
    // requested by an EBulletTimeEnded listener is still refused.
    co_await eng::waitRealSeconds(BulletTimeWaitBeforeResettingTimescale);
    restoreTimescale();
    co_await eng::waitRealSeconds(BulletTimeWaitBeforeEnding);
    EBulletTimeEnded.invoke();
    BulletTimeUtility::ResetVirtualTimescale();
    m_isBulletTimeRunning = false;
}

}  // namespace game
