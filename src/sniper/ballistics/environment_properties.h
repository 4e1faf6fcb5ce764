#pragma once
// The air a bullet flies through. The flight reads only the metric fields; the others are the values
// as authored in the asset's unit.
#include "platform/math/vec.h"
#include "sniper/ballistics/measurement_units.h"

namespace game {

struct EnvironmentProperties {
    MeasurementUnits m_measurementUnit = MeasurementUnits::Metric;
    MeasurementUnits m_previousMeasurementUnit = MeasurementUnits::Metric;
    float m_gravity = -9.81f;
    float m_airPressure = 101.325f;
    float m_temperature = 25.0f;
    eng::Vec3 m_windSpeed{};

    float m_gravityInMetric = -9.81f;  // m/s^2 along world up
    float m_airPressureInMetric = 101.325f;  // kPa
    float m_temperatureInMetric = 25.0f;  // degrees Celsius
    eng::Vec3 m_windSpeedInMetric{};  // km/h

    MeasurementUnits MeasurementUnit() const { return m_measurementUnit; }
};

}  // namespace game
