/*
 * Makes the sniper code's enums, assets and components known to the engine's registry under text
 * names, together with those fields and methods that can be reached by name. registerSniperTypes
 * is the only entry point and calls one helper for each group. The helpers keep no state; each
 * entry pairs a string with a C++ member, so the compiler checks the member but not the string. A
 * member without an entry is unknown to the registry and starts from its C++ default.
 */
#include "sniper/sniper_types.h"

#include "platform/scene/asset.h"
#include "platform/scene/type_info.h"
#include "platform/ui/graphic.h"
#include "sniper/ballistic_surface_component.h"
#include "sniper/bullet_path_line.h"
#include "sniper/bullet_rotator.h"
#include "sniper/bullet_time_target.h"
#include "sniper/hit_listener_apply_force.h"
#include "sniper/hit_listener_spawn_particle.h"
#include "sniper/hit_tags.h"
#include "sniper/object_deactivator.h"
#include "sniper/object_pooler.h"
#include "sniper/range_bullet_time_camera.h"
#include "sniper/range_hit_readout.h"
#include "sniper/range_rifle_aim.h"
#include "sniper/sniper_and_ballistics_system.h"
#include "sniper/trail_renderer_reset.h"
#include "sniper/wind_randomizer.h"

namespace game {
namespace {

using Presets = BulletProperties::BulletPresets;
using Surfaces = BallisticSurfaceSettings::SurfacePreset;

// Each entry ties a text name to an enumerator rather than to a position, so the entries can be
// reordered without changing a meaning. An enumerator added to the C++ type needs an entry here as
// well, or it has no registered name.
void registerEnums() {
    eng::registerEnum<MeasurementUnits>(
        "MeasurementUnits", {{"Imperial", MeasurementUnits::Imperial}, {"Metric", MeasurementUnits::Metric}});
    // G3 and G4 have no entry, so the number in a name does not follow from its place in the list:
    // G5 is the third entry.
    eng::registerEnum<DragGModel>("DragGModel", {{"G1", DragGModel::G1},
                                                 {"G2", DragGModel::G2},
                                                 {"G5", DragGModel::G5},
                                                 {"G6", DragGModel::G6},
                                                 {"G7", DragGModel::G7},
                                                 {"G8", DragGModel::G8}});
    // Registered under the enum's own name and not under the local alias Presets. The class it is
    // nested in does not appear in the name, so it shares one flat set of names with the other
    // enums.
    eng::registerEnum<Presets>("BulletPresets", {{"PistolSMG9x19mm", Presets::PistolSMG9x19mm},
                                                 {"PistolSMG38ACP", Presets::PistolSMG38ACP},
                                                 {"PistolSMG40SW", Presets::PistolSMG40SW},
                                                 {"PistolSMG45ACP", Presets::PistolSMG45ACP},
                                                 {"Revolver38Special", Presets::Revolver38Special},
                                                 {"Revolver357Magnum", Presets::Revolver357Magnum},
                                                 {"LongRifle22", Presets::LongRifle22},
                                                 {"Rifle223Rem", Presets::Rifle223Rem},
                                                 {"Rifle762x39Soviet", Presets::Rifle762x39Soviet},
                                                 {"Rifle556NATO", Presets::Rifle556NATO},
                                                 {"SR338Magnum", Presets::SR338Magnum},
                                                 {"SR762x51NATO", Presets::SR762x51NATO},
                                                 {"SR7mmRemMagnum", Presets::SR7mmRemMagnum},
                                                 {"SR50BMG", Presets::SR50BMG},
                                                 {"Custom", Presets::Custom}});
    // Custom comes first here but last among the bullet presets, so code that looks for it should
    // go by the enumerator and not assume a common position.
    eng::registerEnum<Surfaces>("SurfacePreset", {{"Custom", Surfaces::Custom},
                                                  {"Wood", Surfaces::Wood},
                                                  {"HardWood", Surfaces::HardWood},
                                                  {"Metal", Surfaces::Metal},
                                                  {"Steel", Surfaces::Steel},
                                                  {"LightSteel", Surfaces::LightSteel},
                                                  {"Plastic", Surfaces::Plastic},
                                                  {"Cloth", Surfaces::Cloth}});
}

// The zero table and its computed flag are run-time state, not authored.
void registerAssets() {
    using B = BulletProperties;
    // Muzzle velocity, mass, diameter, length and barrel twist are each registered twice, once as
    // m_mass and once as m_massInMetric, for example. Both members of a pair are carried by the
    // asset, so data edited by hand has to keep them in agreement. The other values, such as
    // m_ballisticCoef and m_lifeTime, have a single entry.
    eng::registerAsset<B>("BulletProperties")
        .field<&B::m_bulletPreset>("m_bulletPreset")
        .field<&B::m_previousBulletPreset>("m_previousBulletPreset")
        .field<&B::m_measurementUnit>("m_measurementUnit")
        .field<&B::m_previousMeasurementUnit>("m_previousMeasurementUnit")
        .field<&B::m_muzzleVelocity>("m_muzzleVelocity")
        .field<&B::m_mass>("m_mass")
        .field<&B::m_diameter>("m_diameter")
        .field<&B::m_length>("m_length")
        .field<&B::m_barrelTwist>("m_barrelTwist")
        .field<&B::m_ballisticSimulationFoldout>("m_ballisticSimulationFoldout")
        .field<&B::m_horizontalRange>("m_horizontalRange")
        .field<&B::m_verticalRange>("m_verticalRange")
        .field<&B::m_shootingAngle>("m_shootingAngle")
        .field<&B::m_timeShown>("m_timeShown")
        .field<&B::m_lifeTime>("m_lifeTime")
        .field<&B::m_dragModel>("m_dragModel")
        .field<&B::m_muzzleVelocityInMetric>("m_muzzleVelocityInMetric")
        .field<&B::m_massInMetric>("m_massInMetric")
        .field<&B::m_diameterInMetric>("m_diameterInMetric")
        .field<&B::m_lengthInMetric>("m_lengthInMetric")
        .field<&B::m_barrelTwistInMetric>("m_barrelTwistInMetric")
        .field<&B::m_ballisticCoef>("m_ballisticCoef")
        .field<&B::m_affectedByWind>("m_affectedByWind")
        .field<&B::m_affectedByAirResistance>("m_affectedByAirResistance")
        .field<&B::m_affectedBySpinDrift>("m_affectedBySpinDrift");

    using E = EnvironmentProperties;
    // Gravity, air pressure, temperature and wind speed are paired in the same way, and
    // m_gravityInMetric is the one that SniperAndBallisticsSystem passes on when a bullet is
    // activated. What is authored here is a starting point: the system works on a private copy
    // made when it wakes, or on a newly created asset if none was assigned.
    eng::registerAsset<E>("EnvironmentProperties")
        .field<&E::m_measurementUnit>("m_measurementUnit")
        .field<&E::m_previousMeasurementUnit>("m_previousMeasurementUnit")
        .field<&E::m_gravity>("m_gravity")
        .field<&E::m_airPressure>("m_airPressure")
        .field<&E::m_temperature>("m_temperature")
        .field<&E::m_windSpeed>("m_windSpeed")
        .field<&E::m_gravityInMetric>("m_gravityInMetric")
        .field<&E::m_airPressureInMetric>("m_airPressureInMetric")
        .field<&E::m_temperatureInMetric>("m_temperatureInMetric")
        .field<&E::m_windSpeedInMetric>("m_windSpeedInMetric");
}

// Groups the helpers around a shot: pools, path line, hit tags, hit listeners, wind and visuals.
// An entry without fields makes the type itself known by name and offers nothing to set.
void registerEffects() {
    // SniperAndBallisticsSystem refers to two pools of this type, one for tracers and one for path
    // lines. A missing pool costs only the tracer or the line; the bullet still flies.
    eng::registerType<ObjectPooler>("ObjectPooler")
        .field<&ObjectPooler::m_pooledObject>("m_pooledObject")
        .field<&ObjectPooler::m_pooledAmount>("m_pooledAmount")
        .field<&ObjectPooler::m_willGrow>("m_willGrow")
        .field<&ObjectPooler::m_hideFlags>("m_hideFlags");
    // No fields, because the points are filled in during the flight. A pooled object may lack this
    // component, in which case fireRealShot adds it.
    eng::registerType<BulletPathLine>("BulletPathLine");
    // The three tags have no fields, so for data the presence of the component is all there is to
    // author.
    eng::registerType<HitTagMetal>("HitTagMetal");
    eng::registerType<HitTagWood>("HitTagWood");
    eng::registerType<HitTagBody>("HitTagBody");
    eng::registerType<HitListenerApplyForce>("HitListenerApplyForce")
        .field<&HitListenerApplyForce::m_addForceMultiplier>("m_addForceMultiplier");
    // Metal, wood and body have a pool each, in line with the three tags above, and
    // m_defaultHitPooler is a fourth. A new tag type would need its own pool field in the listener
    // and its own entry here.
    eng::registerType<HitListenerSpawnParticle>("HitListenerSpawnParticle")
        .field<&HitListenerSpawnParticle::m_metalHitPooler>("m_metalHitPooler")
        .field<&HitListenerSpawnParticle::m_woodHitPooler>("m_woodHitPooler")
        .field<&HitListenerSpawnParticle::m_bodyHitPooler>("m_bodyHitPooler")
        .field<&HitListenerSpawnParticle::m_defaultHitPooler>("m_defaultHitPooler");
    // Deactivate is registered as a method, so it can be found by name as well as called from C++.
    // Renaming it in C++ means changing the member pointer here, while the string can stay as it
    // is for existing users of the name.
    eng::registerType<ObjectDeactivator>("ObjectDeactivator")
        .field<&ObjectDeactivator::m_time>("m_time")
        .method<&ObjectDeactivator::Deactivate>("Deactivate");
    eng::registerType<WindRandomizer>("WindRandomizer")
        .field<&WindRandomizer::m_randomization>("m_randomization")
        .field<&WindRandomizer::m_randomizationSpeed>("m_randomizationSpeed")
        .field<&WindRandomizer::m_timer>("m_timer");
    eng::registerType<BulletRotator>("BulletRotator")
        .field<&BulletRotator::m_visuals>("m_visuals")
        .field<&BulletRotator::m_rotateSpeed>("m_rotateSpeed");
    // Registered by name alone; it offers no settings.
    eng::registerType<TrailRendererReset>("TrailRendererReset");
}

// Covers what a bullet can meet: surfaces with their penetration and ricochet settings, and the
// marker for bullet-time targets.
void registerTargets() {
    using S = BallisticSurface;
    // Penetration and ricochet have matching sets of four: an enabled flag, an energy consumption
    // percentage, a minimum energy and deflection angles. A setting added to one usually has to be
    // considered for the other. The minimum energies exist only in metric form and end in
    // InMetrics, while the bullet and environment fields end in InMetric, so the strings must be
    // copied exactly.
    eng::registerType<S>("BallisticSurface")
        .field<&S::m_measurementUnit>("m_measurementUnit")
        .field<&S::m_previousMeasurementUnit>("m_previousMeasurementUnit")
        .field<&S::m_preset>("m_preset")
        .field<&S::m_previousPreset>("m_previousPreset")
        .field<&S::m_penetrationEnabled>("m_penetrationEnabled")
        .field<&S::m_penetrationEnergyConsumptionPercent>("m_penetrationEnergyConsumptionPercent")
        .field<&S::m_minEnergyToPenetrateInMetrics>("m_minEnergyToPenetrateInMetrics")
        .field<&S::m_penetrationDeflectionAngles>("m_penetrationDeflectionAngles")
        .field<&S::m_ricochetEnabled>("m_ricochetEnabled")
        .field<&S::m_ricochetEnergyConsumptionPercent>("m_ricochetEnergyConsumptionPercent")
        .field<&S::m_minEnergyToRicochetInMetrics>("m_minEnergyToRicochetInMetrics")
        .field<&S::m_ricochetDeflectionAngles>("m_ricochetDeflectionAngles");
    // One flag is registered, so a target can be placed in a scene already switched on or off.
    eng::registerType<BulletTimeTarget>("BulletTimeTarget").field<&BulletTimeTarget::m_isActive>("m_isActive");
}

// Exposes the system's settings but not its working state. The shot slots, the ray query and the
// replay path are left out, and so is m_isBulletTimeRunning although it is public; loading a value
// for it could block every shot.
void registerSystem() {
    using S = SniperAndBallisticsSystem;
    // m_zeroDistances and m_currentZeroDistanceIndex are inherited, so in C++ their member
    // pointers have the base class's type even when written with S. FireTransform and
    // m_fireTransform are separate fields, and it is m_fireTransform that FireBallisticsBullet
    // reads. m_rayMask matters only before the system wakes, since the default ray query is built
    // then. The three registered methods take no arguments; those that need a bullet or a path,
    // such as FireBallisticsBullet, are reached from C++ alone.
    eng::registerType<S>("SniperAndBallisticsSystem")
        .field<&S::BulletTimeVirtualTimescale>("BulletTimeVirtualTimescale")
        .field<&S::BulletTimeWaitBeforeResettingTimescale>("BulletTimeWaitBeforeResettingTimescale")
        .field<&S::BulletTimeWaitBeforeEnding>("BulletTimeWaitBeforeEnding")
        .field<&S::BulletTimeSkipPoint>("BulletTimeSkipPoint")
        .field<&S::FireTransform>("FireTransform")
        .field<&S::m_zeroDistances>("m_zeroDistances")
        .field<&S::m_rayMask>("m_rayMask")
        .field<&S::m_environmentProperties>("m_environmentProperties")
        .field<&S::m_fireTransform>("m_fireTransform")
        .field<&S::m_bulletTimeEnabled>("m_bulletTimeEnabled")
        .field<&S::m_btChance>("m_btChance")
        .field<&S::m_btMinDistance>("m_btMinDistance")
        .field<&S::m_tracersEnabled>("m_tracersEnabled")
        .field<&S::m_tracerPooler>("m_tracerPooler")
        .field<&S::m_tracerChance>("m_tracerChance")
        .field<&S::m_enableTracerAfterTime>("m_enableTracerAfterTime")
        .field<&S::m_drawBulletTrajectory>("m_drawBulletTrajectory")
        .field<&S::m_drawHits>("m_drawHits")
        .field<&S::m_debugRaysDuration>("m_debugRaysDuration")
        .field<&S::m_enableInGameTrajectoryDebug>("m_enableInGameTrajectoryDebug")
        .field<&S::m_trajectoryRendererDisableAfter>("m_trajectoryRendererDisableAfter")
        .field<&S::m_trajectoryRendererPooler>("m_trajectoryRendererPooler")
        .field<&S::m_currentZeroDistanceIndex>("m_currentZeroDistanceIndex")
        .method<&S::AdfireTransform>("AdfireTransform")
        .method<&S::CycleZeroDistanceUp>("CycleZeroDistanceUp")
        .method<&S::CycleZeroDistanceDown>("CycleZeroDistanceDown");
}

// The firing range's stand-ins for the sniper rifle and the bullet-time camera.
void registerRange() {
    using A = RangeRifleAim;
    // m_bulletTimeFireTransform and m_bulletTimeBullet share their names with arguments of
    // FireBallisticsBullet. That method takes a missing bullet-time bullet into account when it
    // decides whether to look for a replay at all.
    eng::registerType<A>("RangeRifleAim")
        .field<&A::m_bullet>("m_bullet")
        .field<&A::m_bulletTimeFireTransform>("m_bulletTimeFireTransform")
        .field<&A::m_bulletTimeBullet>("m_bulletTimeBullet")
        .field<&A::m_rifleModel>("m_rifleModel")
        .field<&A::m_lookSensitivity>("m_lookSensitivity")
        .field<&A::m_maxYaw>("m_maxYaw")
        .field<&A::m_maxPitch>("m_maxPitch")
        .field<&A::m_zoomFieldOfView>("m_zoomFieldOfView")
        .field<&A::m_zoomSpeed>("m_zoomSpeed");
    using C = RangeBulletTimeCamera;
    // The pace of a replay is not set through these fields directly: the system's coroutine reads
    // its own BulletTimeVirtualTimescale in each frame, and that is the value a camera has to
    // write while a replay runs.
    eng::registerType<C>("RangeBulletTimeCamera")
        .field<&C::m_followDistance>("m_followDistance")
        .field<&C::m_sideOffset>("m_sideOffset")
        .field<&C::m_heightOffset>("m_heightOffset")
        .field<&C::m_slowFraction>("m_slowFraction")
        .field<&C::m_slowTimescale>("m_slowTimescale")
        .field<&C::m_watchDistance>("m_watchDistance")
        .field<&C::m_hiddenWhileShown>("m_hiddenWhileShown");
    using R = RangeHitReadout;
    eng::registerType<R>("RangeHitReadout")
        .field<&R::m_text>("m_text")
        .field<&R::m_hitMarker>("m_hitMarker")
        .field<&R::m_markerTime>("m_markerTime");
}

}  // namespace

// Has to run before anything looks these types up by name, since a lookup of an unknown name
// yields null, as AdfireTransform allows for. The helpers are local to this source file, so a new
// sniper type must be added to one of them or given a helper that is called from here.
void registerSniperTypes() {
    // Enums go first, so their names already exist when the assets and components that use them
    // are registered.
    registerEnums();
    registerAssets();
    registerEffects();
    registerTargets();
    registerSystem();
    registerRange();
}

}  // namespace game
