#pragma once
// A double-precision 3-vector for the bullet simulation: a 3 s flight adds up 300 small steps, and
// the zero angles of the scope are hundredths of a degree, so the flight runs in doubles and only the
// published records go back to the engine's float vectors.
#include "platform/math/vec.h"

#include <cmath>

namespace game {

struct Vec3d {
    double x = 0, y = 0, z = 0;

    constexpr Vec3d() = default;
    constexpr Vec3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    constexpr explicit Vec3d(eng::Vec3 v) : x(v.x), y(v.y), z(v.z) {}

    constexpr Vec3d& operator+=(Vec3d o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3d& operator-=(Vec3d o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3d&) const = default;
};

constexpr Vec3d operator+(Vec3d a, Vec3d b) { return a += b; }
constexpr Vec3d operator-(Vec3d a, Vec3d b) { return a -= b; }
constexpr Vec3d operator-(Vec3d v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3d operator*(Vec3d v, double s) { return v *= s; }
constexpr Vec3d operator*(double s, Vec3d v) { return v *= s; }
constexpr Vec3d operator/(Vec3d v, double s) { return {v.x / s, v.y / s, v.z / s}; }

constexpr double dot(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr double sqrLength(Vec3d v) { return dot(v, v); }
inline double length(Vec3d v) { return std::sqrt(sqrLength(v)); }
inline double distance(Vec3d a, Vec3d b) { return length(a - b); }

// Unit vector along v; zero when v is no longer than 0.00001 (the bullet code's "no direction").
inline Vec3d normalizeOrZero(Vec3d v) {
    const double len = length(v);
    return len > 0.00001 ? v / len : Vec3d{};
}

inline eng::Vec3 toFloat(Vec3d v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

}  // namespace game
