/*
 * Turns rows of text into bullet or environment properties, starting from a copy of the caller's
 * base. Each row first goes to applyTableField, which looks its name up in constant tables of
 * member pointers. A name the tables lack is tried as the drag model or the wind, and failing that
 * is logged as unknown. A bad row leaves its field as it was and parsing goes on with the next
 * one.
 */
#include "sniper/ballistics/ballistics_data_file.h"

#include "platform/core/log.h"
#include "sniper/ballistics/drag_fits.h"
#include "sniper/ballistics/text_rows.h"

#include <span>
#include <string>

namespace game {
namespace {

template <class T>
struct NumberField {
    std::string_view name;
    // A pointer to member, so one loop can write whichever float the row names.
    float T::*member;
    // Tested on the parsed double before it is narrowed to float; 0 is refused as well.
    bool mustBePositive;
};

template <class T>
struct FlagField {
    std::string_view name;
    bool T::*member;
};

constexpr NumberField<BulletProperties> kBulletNumbers[] = {
    {"m_lifeTime", &BulletProperties::m_lifeTime, true},
    {"m_muzzleVelocityInMetric", &BulletProperties::m_muzzleVelocityInMetric, true},
    {"m_massInMetric", &BulletProperties::m_massInMetric, true},
    {"m_diameterInMetric", &BulletProperties::m_diameterInMetric, true},
    {"m_lengthInMetric", &BulletProperties::m_lengthInMetric, true},
    {"m_barrelTwistInMetric", &BulletProperties::m_barrelTwistInMetric, true},
    {"m_ballisticCoef", &BulletProperties::m_ballisticCoef, true},
};
constexpr FlagField<BulletProperties> kBulletFlags[] = {
    {"m_affectedByWind", &BulletProperties::m_affectedByWind},
    {"m_affectedByAirResistance", &BulletProperties::m_affectedByAirResistance},
    {"m_affectedBySpinDrift", &BulletProperties::m_affectedBySpinDrift},
};
// Gravity and temperature may be zero or negative: gravity that pulls down is negative, and the
// temperature is in Celsius.
constexpr NumberField<EnvironmentProperties> kEnvironmentNumbers[] = {
    {"m_gravityInMetric", &EnvironmentProperties::m_gravityInMetric, false},
    {"m_airPressureInMetric", &EnvironmentProperties::m_airPressureInMetric, true},
    {"m_temperatureInMetric", &EnvironmentProperties::m_temperatureInMetric, false},
};

// Some callers build the reason as a temporary string, so the view is good only while this call
// runs.
void skipRow(std::string_view source, const TextRow& row, std::string_view reason) {
    logSkippedRow(source, row.lineNumber, reason);
}

// Accepts exactly these two lower-case words and leaves `out` alone on anything else.
bool parseFlag(std::string_view field, bool& out) {
    if (field == "true") out = true;
    else if (field == "false") out = false;
    else return false;
    return true;
}

// The position in kDragModelNames becomes the enum value, so the names must stand in the enum's
// order: a match at index 4 gives G7.
bool parseDragModel(std::string_view field, DragGModel& out) {
    for (std::size_t i = 0; i < kDragModelCount; ++i) {
        if (kDragModelNames[i] == field) {
            out = static_cast<DragGModel>(i);
            return true;
        }
    }
    return false;
}

// The count of 4 is the field name plus three numbers. All three are parsed into locals first, so
// a bad third number does not leave a half-written vector.
bool parseVec3(const TextRow& row, eng::Vec3& out) {
    double x = 0, y = 0, z = 0;
    if (row.count != 4 || !parseNumber(row.fields[1], x) || !parseNumber(row.fields[2], y) ||
        !parseNumber(row.fields[3], z)) {
        return false;
    }
    out = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    return true;
}

// Handles the plain number and flag fields; false when the row names none of them.
template <class T>
bool applyTableField(T& target, const TextRow& row, std::string_view source, std::span<const NumberField<T>> numbers,
                     std::span<const FlagField<T>> flags) {
    const std::string_view name = row.fields[0];
    for (const auto& field : numbers) {
        if (field.name != name) continue;
        double value = 0;
        if (row.count != 2 || !parseNumber(row.fields[1], value)) {
            skipRow(source, row, std::string(name) + " needs one number");
        } else if (field.mustBePositive && value <= 0) {
            skipRow(source, row, std::string(name) + " must be above 0");
        } else {
            target.*field.member = static_cast<float>(value);
        }
        // The name was recognised, so the result is true even after a bad value; otherwise the
        // caller would log the same row again as an unknown field.
        return true;
    }
    for (const auto& field : flags) {
        if (field.name != name) continue;
        bool value = false;
        if (row.count != 2 || !parseFlag(row.fields[1], value)) {
            skipRow(source, row, std::string(name) + " needs true or false");
        } else {
            target.*field.member = value;
        }
        return true;
    }
    return false;
}

}  // namespace

BulletProperties parseBulletProperties(std::string_view text, std::string_view sourceName,
                                       const BulletProperties& base) {
    // Rows are applied to this one copy, so a repeated field overwrites the earlier value, and a
    // bad repeat leaves it standing.
    BulletProperties bullet = base;
    forEachTextRow(text, [&](const TextRow& row) {
        // The type is spelled out because an array argument does not deduce a span's element type.
        // The return leaves only this row's callback, not the parser.
        if (applyTableField<BulletProperties>(bullet, row, sourceName, kBulletNumbers, kBulletFlags)) return;
        if (row.fields[0] == "m_dragModel") {
            if (row.count != 2 || !parseDragModel(row.fields[1], bullet.m_dragModel)) {
                skipRow(sourceName, row, "m_dragModel needs one of G1, G2, G5, G6, G7, G8");
            }
            return;
        }
        skipRow(sourceName, row, "unknown bullet field \"" + std::string(row.fields[0]) + "\"");
    });
    return bullet;
}

EnvironmentProperties parseEnvironmentProperties(std::string_view text, std::string_view sourceName,
                                                 const EnvironmentProperties& base) {
    EnvironmentProperties environment = base;
    forEachTextRow(text, [&](const TextRow& row) {
        // The environment has no flag table, so an empty span is passed and only the numbers are
        // searched.
        if (applyTableField<EnvironmentProperties>(environment, row, sourceName, kEnvironmentNumbers, {})) return;
        if (row.fields[0] == "m_windSpeedInMetric") {
            if (!parseVec3(row, environment.m_windSpeedInMetric)) {
                skipRow(sourceName, row, "m_windSpeedInMetric needs three numbers (km/h)");
            }
            return;
        }
        skipRow(sourceName, row, "unknown environment field \"" + std::string(row.fields[0]) + "\"");
    });
    return environment;
}

}  // namespace game
