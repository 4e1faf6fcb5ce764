#pragma once
// How a struck object answers a bullet: whether it can be entered or deflect it, and what that costs.
// The scene's BallisticSurface component carries one of these; the flight only sees this data.
#include "platform/math/vec.h"
#include "sniper/ballistics/measurement_units.h"

namespace game {

struct BallisticSurfaceSettings {
    // Labels for the authoring side; the flight never branches on them.
    enum class SurfacePreset { Custom = 0, Wood = 1, HardWood = 2, Metal = 3, Steel = 4, LightSteel = 5, Plastic = 6, Cloth = 7 };

    MeasurementUnits m_measurementUnit = MeasurementUnits::Metric;
    MeasurementUnits m_previousMeasurementUnit = MeasurementUnits::Metric;
    SurfacePreset m_preset = SurfacePreset::Custom;
    SurfacePreset m_previousPreset = SurfacePreset::Custom;

    bool m_penetrationEnabled = true;
    float m_penetrationEnergyConsumptionPercent = 0.5f;  // fraction of energy lost per 0.5 m of material
    float m_minEnergyToPenetrateInMetrics = 500;  // joules, strictly more to enter
    eng::Vec2 m_penetrationDeflectionAngles{};  // min, max of the random change per velocity component at the exit

    bool m_ricochetEnabled = true;
    float m_ricochetEnergyConsumptionPercent = 0.5f;  // fraction of energy lost by a ricochet
    float m_minEnergyToRicochetInMetrics = 500;  // joules, strictly more to deflect
    eng::Vec2 m_ricochetDeflectionAngles{};  // min, max of the random bend, degrees
};

}  // namespace game
