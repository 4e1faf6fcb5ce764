// Range card: where a bullet is every 50 m out to 1,500 m when fired level with a given zero
// distance. Snipers carry such cards; we use it to check the flight against known figures.
//
//   range_card [--bullet FILE] [--environment FILE] [--zero METRES] [--assets DIR]
//
// Without --bullet the default bullet flies, without --environment still standard air. The drag fits
// come from the asset folder (default: "assets" next to this program). The card flies past the
// bullet's lifetime; rows the game would never reach are marked with "*".
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "sniper/ballistics/ballistics_data_file.h"
#include "sniper/ballistics/bullet_flight.h"
#include "sniper/ballistics/drag_fits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Rows run from 50 to 1,500 m, 30 in all. Both values are whole numbers that a double holds
// exactly, so repeated adding hits the last row without rounding error.
constexpr double kRowSpacing = 50;
constexpr double kCardRange = 1500;
// Long enough for any rifle bullet to cross the whole card.
constexpr double kCardLifeTime = 30;

// An empty file name means the default bullet or air is kept. Once valid turns false it stays
// false, and main then prints the usage text instead of a card.
struct Options {
    std::string bulletFile;
    std::string environmentFile;
    double zeroDistance = 100;
    bool valid = true;
};

// Reports no hit for every ray and leaves the hit output untouched, so nothing in the scene can
// end the flight.
class OpenSky final : public game::RayQuery {
public:
    bool cast(const game::Vec3d&, const game::Vec3d&, double, game::RayHit&) const override { return false; }
    std::size_t castAll(const game::Vec3d&, const game::Vec3d&, double, std::span<game::RayHit>) const override {
        return 0;
    }
};

// Reads the arguments as flag and value pairs, so a flag at the end without a value makes the
// options invalid. When a flag is repeated, the last value wins. The asset folder is not stored in
// the result: it is set globally right here, so this must run before main looks for the drag fits.
Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) {
            options.valid = false;
            break;
        }
        const char* value = argv[++i];
        if (flag == "--bullet") {
            options.bulletFile = value;
        } else if (flag == "--environment") {
            options.environmentFile = value;
        } else if (flag == "--zero") {
            char* end = nullptr;
            options.zeroDistance = std::strtod(value, &end);
            // Comparing end with value rejects text with no number in it, and the check for the
            // terminator rejects leftovers such as "100m". Zero itself is accepted.
            options.valid = options.valid && end != value && *end == '\0' && options.zeroDistance >= 0;
        } else if (flag == "--assets") {
            eng::setAssetRoot(value);
        } else {
            options.valid = false;
        }
    }
    return options;
}

// Logs the failure itself, so the caller only has to test for an empty result and exit.
std::optional<std::string> readInput(const std::string& path) {
    auto text = eng::readFileText(path);
    if (!text) eng::log::error("range_card: cannot read " + path);
    return text;
}

struct Sample {
    double forward, time, drop, drift, speed, energy;
};

// t = 0 gives a and t = 1 gives b; every column is mixed in a straight line between the two.
Sample lerp(const Sample& a, const Sample& b, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return {mix(a.forward, b.forward), mix(a.time, b.time),  mix(a.drop, b.drop),
            mix(a.drift, b.drift),     mix(a.speed, b.speed), mix(a.energy, b.energy)};
}

// Forward is z and drift is x. Drop is the plain y coordinate, with no change of sign.
Sample sampleOf(const game::BulletFlight& flight) {
    return {flight.position.z, flight.flightTime,   flight.position.y,
            flight.position.x, length(flight.velocity), flight.kineticEnergy};
}

// Flies a copy with a longer lifetime, while the caller's bullet keeps the real one for the
// heading and the "*" marks.
void printCard(const game::BulletProperties& bullet, const game::EnvironmentProperties& air, double zeroDistance) {
    game::BulletProperties card = bullet;
    card.m_lifeTime = static_cast<float>(std::max(bullet.LifeTime(), kCardLifeTime));
    const float zero = static_cast<float>(zeroDistance);
    // The zero angle printed below is asked of this activated copy, not of the original bullet.
    game::ActivateBullet(card, std::span<const float>(&zero, 1), air.m_gravityInMetric);

    std::printf("Bullet: %.1f m/s, %s BC %.3f, %.2f g, %.2f mm, lifetime %.1f s\n", bullet.MuzzleVelocity(),
                game::kDragModelNames[static_cast<std::size_t>(bullet.DragModel())].data(), bullet.BallisticCoefficient(), bullet.Mass(),
                bullet.Diameter(), bullet.LifeTime());
    std::printf("Air: gravity %.2f m/s2, %.3f kPa, %.1f C, wind (%.1f, %.1f, %.1f) km/h\n", air.m_gravityInMetric,
                air.m_airPressureInMetric, air.m_temperatureInMetric, air.m_windSpeedInMetric.x,
                air.m_windSpeedInMetric.y, air.m_windSpeedInMetric.z);
    std::printf("Zero: %.0f m, launch angle %.4f deg\n\n", zeroDistance,
                zeroDistance != 0 ? card.GetZeroAngleAtDistance(zeroDistance) : 0.0);
    std::printf("%8s %9s %10s %10s %10s %11s\n", "range m", "time s", "drop m", "drift m", "speed m/s", "energy J");

    const OpenSky sky;
    game::BulletFlight flight = game::beginFlight(card, air, game::Muzzle{}, zeroDistance);
    Sample previous = sampleOf(flight);
    double nextRow = kRowSpacing;
    game::FlightStep step;
    while (nextRow <= kCardRange && game::stepFlight(flight, sky, step)) {
        const Sample current = sampleOf(flight);
        // One step can cross several rows. Going from 40 m to 110 m prints 50 m at t = 10/70 and
        // 100 m at t = 60/70. Rows up to the previous sample are already printed, so the next row
        // lies beyond it and the divisor stays positive.
        while (nextRow <= kCardRange && current.forward >= nextRow) {
            const double t = (nextRow - previous.forward) / (current.forward - previous.forward);
            const Sample row = lerp(previous, current, t);
            std::printf("%8.0f %9.3f %10.3f %10.3f %10.1f %11.1f%s\n", nextRow, row.time, row.drop, row.drift,
                        row.speed, row.energy, row.time > bullet.LifeTime() ? " *" : "");
            nextRow += kRowSpacing;
        }
        previous = current;
    }
    // The flight ended early, and nextRow is still the first row it did not reach: a bullet
    // stopping at 1,230 m reports 1,250 m.
    if (nextRow <= kCardRange) std::printf("(the bullet falls short of %.0f m)\n", nextRow);
    if (bullet.LifeTime() < kCardLifeTime) std::printf("* beyond the bullet's %.1f s lifetime\n", bullet.LifeTime());
}

}  // namespace

// Exits with 2 for bad arguments, 1 for an unreadable input file or absent drag fits, and 0 once
// the card is printed.
int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (!options.valid) {
        std::fprintf(stderr, "usage: range_card [--bullet FILE] [--environment FILE] [--zero METRES] [--assets DIR]\n");
        return 2;
    }
    game::BulletProperties bullet;
    if (!options.bulletFile.empty()) {
        const auto text = readInput(options.bulletFile);
        if (!text) return 1;
        bullet = game::parseBulletProperties(*text, options.bulletFile);
    }
    game::EnvironmentProperties air;
    if (!options.environmentFile.empty()) {
        const auto text = readInput(options.environmentFile);
        if (!text) return 1;
        air = game::parseEnvironmentProperties(*text, options.environmentFile);
    }
    if (!eng::assetExists(game::kDragFitsAsset)) {
        eng::log::error("range_card: no drag fits at " + eng::assetPath(game::kDragFitsAsset) + " (see --assets)");
        return 1;
    }
    printCard(bullet, air, options.zeroDistance);
    return 0;
}
