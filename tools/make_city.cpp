// City generator: writes the gameplay scene, a seeded low-poly city of about 1 km × 1 km.
//
//   make_city [--seed N] [--out FILE]
//
// The same seed always gives the same bytes (our own random stream, fixed number format, fixed order).
// Without --out the scene goes to standard output.
//
// Layout: a grid of blocks between straight roads; every third road is a four-lane avenue, the others are
// two-lane streets with parking strips. Junctions where four roads cross run traffic lights; junctions on
// the ring road and at the ends of the few pedestrian walks (street stretches closed to traffic) are
// three-way. Each block is one CityBlock mesh (buildings with window rows, pavements,
// lawns, props) with its colliders on three children: "Ground" (tag "street", layer "Terrain"),
// "Buildings" (layer "Walls") and "Props". The road network follows every road: one VehiclePath per road
// between two junctions, its nodes (layer "RoadNode") linked by the level-tool rule, and one WaysControl per
// junction. The city and its roads serve both play modes; each mode's own content sits under its mode root.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "game_types.h"
#include "generator_options.h"
#include "platform/app/engine_types.h"
#include "platform/core/random.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "traffic/path_authoring.h"
#include "traffic/road_network.h"

namespace {

// --- Scene text ----------------------------------------------------------------------------------------

// Numbers are written as whole multiples of `step` (a power of ten below 1), so float noise never shows
// up in the file and every platform writes the same digits.
std::string num(float v, float step = 0.001f) {
    const int decimals = static_cast<int>(std::lround(-std::log10(step)));
    long long units = std::llround(static_cast<double>(v) / static_cast<double>(step));
    std::string out = units < 0 ? "-" : "";
    units = std::llabs(units);
    long long scale = 1;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    out += std::to_string(units / scale);
    char digits[24];
    std::snprintf(digits, sizeof digits, "%0*lld", decimals, units % scale);
    std::string fraction = digits;
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) out += "." + fraction;
    return out;
}
using generator::text;
std::string vec(eng::Vec3 v) { return "[" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + "]"; }
std::string vec(eng::Vec2 v) { return "[" + num(v.x) + ", " + num(v.y) + "]"; }
std::string boolean(bool b) { return b ? "true" : "false"; }

struct ComponentText {
    std::string type;
    std::vector<std::pair<std::string, std::string>> fields;

    ComponentText& set(std::string key, std::string raw) {
        fields.emplace_back(std::move(key), std::move(raw));
        return *this;
    }
    std::string str() const {
        std::string out = "{\"type\": " + text(type);
        for (const auto& [key, raw] : fields) out += ", " + text(key) + ": " + raw;
        return out + "}";
    }
};

struct SceneObject {
    std::string id, name, tag, layer;
    std::string templatePath;  // placed as a copy of this template
    bool active = true;
    eng::Vec3 position{};
    std::string rotation;  // raw JSON, empty for none
    std::vector<ComponentText> components;
    std::vector<SceneObject> children;

    SceneObject& child(std::string childName) {
        children.push_back({});
        children.back().name = std::move(childName);
        return children.back();
    }
    ComponentText& add(std::string type) {
        components.push_back({std::move(type), {}});
        return components.back();
    }
};

void write(const SceneObject& o, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += indent + "{";
    std::string sep;
    auto member = [&](const std::string& key, const std::string& raw) {
        out += sep + "\"" + key + "\": " + raw;
        sep = ", ";
    };
    if (!o.id.empty()) member("id", text(o.id));
    if (!o.templatePath.empty()) member("template", text(o.templatePath));
    if (!o.name.empty()) member("name", text(o.name));
    if (!o.tag.empty()) member("tag", text(o.tag));
    if (!o.layer.empty()) member("layer", text(o.layer));
    if (!o.active) member("active", "false");
    if (o.position.x != 0 || o.position.y != 0 || o.position.z != 0) member("position", vec(o.position));
    if (!o.rotation.empty()) member("rotation", o.rotation);
    if (!o.components.empty()) {
        std::string list;
        for (const ComponentText& c : o.components) list += (list.empty() ? "" : ", ") + c.str();
        member("components", "[" + list + "]");
    }
    if (!o.children.empty()) {
        out += sep + "\"children\": [\n";
        for (std::size_t i = 0; i < o.children.size(); ++i) {
            write(o.children[i], depth + 1, out);
            out += i + 1 < o.children.size() ? ",\n" : "\n";
        }
        out += indent + "]";
    }
    out += "}";
}

std::string sceneText(const std::vector<SceneObject>& roots) {
    std::string out = "{\"objects\": [\n";
    for (std::size_t i = 0; i < roots.size(); ++i) {
        write(roots[i], 1, out);
        out += i + 1 < roots.size() ? ",\n" : "\n";
    }
    return out + "]}\n";
}

// --- Palette ---------------------------------------------------------------------------------------------

// One palette for every block, so colour indices mean the same everywhere. Each colour a block uses costs
// a draw call, so a block draws its buildings in two wall colours and its cars in three.
enum Colour : int {
    Asphalt, Pavement, LaneWhite, LaneYellow, Grass, TreeCrown, TreeCrownDark, Wood, Glass,
    WallSand, WallTerracotta, WallBlueGrey, WallCream, WallConcrete, WallBrick, WallGold, Metal, LampHead,
    Water, CrateWood, BarrelRed, CarRed, CarBlue, CarWhite, EdgeWall, PlazaTiles,
    kColourCount
};
const char* const kPalette[kColourCount] = {
    "#3B3F45", "#B9B4A8", "#E8E6DF", "#E0B43A", "#6E9A4E", "#4F7F3A", "#3F6B30", "#6B4A32", "#2E3F55",
    "#D9C7A7", "#C98F6B", "#9FB3C2", "#E3DCCF", "#8C8F94", "#B7695C", "#D4A84A", "#3A3D42", "#F2E2A0",
    "#4F8FB8", "#A9824F", "#C2533C", "#B8352B", "#2E6FA8", "#EDEAE2", "#7D8288", "#CFC6B4",
};
const Colour kWalls[] = {WallSand, WallTerracotta, WallBlueGrey, WallCream, WallConcrete, WallBrick};
const Colour kCars[] = {CarRed, CarBlue, CarWhite};

std::string paletteText() {
    std::string out = "[";
    for (int i = 0; i < kColourCount; ++i) out += std::string(i ? ", " : "") + "\"" + kPalette[i] + "\"";
    return out + "]";
}

// --- City plan -------------------------------------------------------------------------------------------

constexpr int kBlocks = 10;  // per side
constexpr float kLot = 90;   // a block's side, pavements included
constexpr float kSidewalk = 4;
constexpr float kCurb = 0.15f;
constexpr float kLane = 3.5f;
constexpr float kStreetWidth = 12;  // two lanes and two parking strips
constexpr float kAvenueWidth = 16;  // four lanes and a painted median
constexpr float kNodeSpacing = 25;
constexpr float kJunctionClearance = 2;  // path ends stop this far short of the crossing square
constexpr float kEdgeWallHeight = 4;
constexpr float kEdgeColliderHeight = 30;

bool isAvenue(int road) { return road % 3 == 0; }
float roadWidth(int road) { return isAvenue(road) ? kAvenueWidth : kStreetWidth; }

// Centre lines of the roads along one axis, the city centred on the origin.
std::vector<float> roadCentres() {
    std::vector<float> centres;
    float at = 0;
    for (int i = 0; i <= kBlocks; ++i) {
        centres.push_back(at + roadWidth(i) * 0.5f);
        at += roadWidth(i) + kLot;
    }
    const float total = at - kLot;
    for (float& c : centres) c -= total * 0.5f;
    return centres;
}

enum class BlockKind { Buildings, Industrial, Park, Plaza, Landmark };

struct Plan {
    std::vector<float> x, z;  // road centres
    BlockKind kinds[kBlocks][kBlocks]{};
    // Stretches of the streets along z turned into pedestrian walks: road line i between crossings k and
    // k + 1. The crossings at both ends become three-way junctions.
    bool walk[kBlocks + 1][kBlocks]{};
    float edgeMin = 0, edgeMax = 0;  // outer edge of the ring road

    // Halfway between the kerbs of the two roads, which differ in width next to an avenue.
    eng::Vec3 blockCentre(int i, int j) const {
        auto between = [](const std::vector<float>& centres, int k) {
            const auto at = static_cast<std::size_t>(k);
            return (centres[at] + roadWidth(k) * 0.5f + centres[at + 1] - roadWidth(k + 1) * 0.5f) * 0.5f;
        };
        return {between(x, i), 0, between(z, j)};
    }
};

Plan makePlan(eng::Random& random) {
    Plan plan;
    plan.x = roadCentres();
    plan.z = roadCentres();
    plan.edgeMin = plan.x.front() - roadWidth(0) * 0.5f;
    plan.edgeMax = plan.x.back() + roadWidth(kBlocks) * 0.5f;
    for (int i = 0; i < kBlocks; ++i)
        for (int j = 0; j < kBlocks; ++j)
            plan.kinds[i][j] = (i >= 7 && j <= 2) ? BlockKind::Industrial : BlockKind::Buildings;
    // A landmark tower downtown, a few parks and open plazas for missions, drawn without repeats.
    auto pick = [&](BlockKind kind, int count, int lo, int hi) {
        for (int placed = 0, tries = 0; placed < count && tries < 200; ++tries) {
            const int i = random.range(lo, hi), j = random.range(lo, hi);
            if (plan.kinds[i][j] != BlockKind::Buildings) continue;
            plan.kinds[i][j] = kind;
            ++placed;
        }
    };
    pick(BlockKind::Landmark, 1, 4, 6);
    pick(BlockKind::Plaza, 4, 1, 9);
    pick(BlockKind::Park, 5, 0, 10);
    // A few pedestrian walks on inner streets, never two meeting at one crossing.
    for (int placed = 0, tries = 0; placed < 5 && tries < 200; ++tries) {
        const int i = random.range(1, kBlocks), k = random.range(0, kBlocks);
        if (isAvenue(i) || plan.walk[i][k] || (k > 0 && plan.walk[i][k - 1]) || (k + 1 < kBlocks && plan.walk[i][k + 1]))
            continue;
        plan.walk[i][k] = true;
        ++placed;
    }
    return plan;
}

// How tall the buildings of a block grow: tall downtown, low at the edge of town.
float heightScale(const Plan& plan, int i, int j) {
    const eng::Vec3 c = plan.blockCentre(i, j);
    const float fromCentre = std::sqrt(c.x * c.x + c.z * c.z) / (plan.edgeMax * 1.2f);
    return std::clamp(1 - fromCentre, 0.15f, 1.0f);
}

// --- Block content -----------------------------------------------------------------------------------------

struct BlockData {
    std::vector<std::string> buildings;  // CityBuilding records as text
    std::vector<std::string> boxes;      // CityBox records as text
    std::vector<std::pair<eng::Vec3, eng::Vec3>> buildingColliders, propColliders;  // centre, size

    void box(eng::Vec3 centre, eng::Vec3 size, int colour) {
        boxes.push_back("{\"center\": " + vec(centre) + ", \"size\": " + vec(size) + ", \"color\": " +
                        std::to_string(colour) + "}");
    }
    // A flat slab whose top is at `top`, standing on the ground.
    void slab(float cx, float cz, float sx, float sz, float top, int colour) {
        box({cx, top * 0.5f, cz}, {sx, top, sz}, colour);
    }
    void building(eng::Vec2 centre, eng::Vec2 size, float height, int colour) {
        const int rows = std::clamp(static_cast<int>((height - 5) / 3.5f), 0, 30);
        buildings.push_back("{\"center\": " + vec(centre) + ", \"size\": " + vec(size) + ", \"height\": " +
                            num(height) + ", \"color\": " + std::to_string(colour) +
                            ", \"windowRows\": " + std::to_string(rows) + "}");
        buildingColliders.push_back({{centre.x, height * 0.5f, centre.y}, {size.x, height, size.y}});
    }
    // A prop: drawn and given a collider of the same box.
    void prop(eng::Vec3 centre, eng::Vec3 size, int colour) {
        box(centre, size, colour);
        propColliders.push_back({centre, size});
    }
};

void lamp(BlockData& d, eng::Vec3 at) {
    d.prop({at.x, at.y + 3, at.z}, {0.2f, 6, 0.2f}, Metal);
    d.box({at.x, at.y + 6.05f, at.z}, {0.6f, 0.2f, 0.6f}, LampHead);
}
void bench(BlockData& d, eng::Vec3 at, bool alongX) {
    d.prop({at.x, at.y + 0.25f, at.z}, alongX ? eng::Vec3{1.8f, 0.5f, 0.6f} : eng::Vec3{0.6f, 0.5f, 1.8f}, Wood);
}
void tree(BlockData& d, eng::Random& random, eng::Vec3 at) {
    const float crown = random.range(2.5f, 4.0f);
    d.prop({at.x, at.y + 1.5f, at.z}, {0.4f, 3, 0.4f}, Wood);
    d.box({at.x, at.y + 3 + crown * 0.5f, at.z}, {crown, crown, crown}, random.value() < 0.5f ? TreeCrown : TreeCrownDark);
}
void crate(BlockData& d, eng::Vec3 at) { d.prop({at.x, at.y + 0.5f, at.z}, {1, 1, 1}, CrateWood); }
void barrel(BlockData& d, eng::Vec3 at) { d.prop({at.x, at.y + 0.45f, at.z}, {0.6f, 0.9f, 0.6f}, BarrelRed); }
void parkedCar(BlockData& d, eng::Random& random, eng::Vec3 at, bool alongX) {
    const int colour = kCars[random.range(0, static_cast<int>(std::size(kCars)))];
    const eng::Vec3 body = alongX ? eng::Vec3{4.2f, 0.8f, 1.8f} : eng::Vec3{1.8f, 0.8f, 4.2f};
    const eng::Vec3 cabin = alongX ? eng::Vec3{2.2f, 0.6f, 1.6f} : eng::Vec3{1.6f, 0.6f, 2.2f};
    d.prop({at.x, 0.65f, at.z}, body, colour);
    d.box({at.x, 1.35f, at.z}, cabin, Glass);
}

// Pavement ring, lamps along the kerb and a few benches; the inner lot is left to the block kind.
void pavements(BlockData& d, eng::Random& random) {
    const float h = kLot * 0.5f, inner = h - kSidewalk;
    d.slab(0, h - kSidewalk * 0.5f, kLot, kSidewalk, kCurb, Pavement);
    d.slab(0, -h + kSidewalk * 0.5f, kLot, kSidewalk, kCurb, Pavement);
    d.slab(h - kSidewalk * 0.5f, 0, kSidewalk, kLot - 2 * kSidewalk, kCurb, Pavement);
    d.slab(-h + kSidewalk * 0.5f, 0, kSidewalk, kLot - 2 * kSidewalk, kCurb, Pavement);
    const float kerb = h - 0.6f;
    for (float t = -h + 10; t <= h - 10; t += 20) {
        lamp(d, {t, kCurb, kerb});
        lamp(d, {t, kCurb, -kerb});
        lamp(d, {kerb, kCurb, t});
        lamp(d, {-kerb, kCurb, t});
    }
    for (int side = 0; side < 4; ++side) {
        if (random.value() < 0.5f) continue;
        const float t = random.range(-inner + 6, inner - 6), at = inner + 0.6f;
        const eng::Vec3 p = side == 0 ? eng::Vec3{t, kCurb, at} : side == 1 ? eng::Vec3{t, kCurb, -at}
                          : side == 2 ? eng::Vec3{at, kCurb, t}  : eng::Vec3{-at, kCurb, t};
        bench(d, p, side < 2);
    }
}

// Buildings on a grid of plots, each set back a little and of its own height and colour.
void buildings(BlockData& d, eng::Random& random, float scale, bool industrial) {
    const float inner = kLot * 0.5f - kSidewalk;
    d.slab(0, 0, inner * 2, inner * 2, kCurb + 0.01f, Pavement);
    const Colour walls[2] = {industrial ? WallConcrete : kWalls[random.range(0, static_cast<int>(std::size(kWalls)))],
                             industrial ? WallBrick : kWalls[random.range(0, static_cast<int>(std::size(kWalls)))]};
    const int cols = industrial ? 2 : random.range(2, 4), rows = industrial ? 2 : random.range(2, 4);
    const float plotX = inner * 2 / static_cast<float>(cols), plotZ = inner * 2 / static_cast<float>(rows);
    for (int cx = 0; cx < cols; ++cx) {
        for (int cz = 0; cz < rows; ++cz) {
            const float x0 = -inner + plotX * static_cast<float>(cx), z0 = -inner + plotZ * static_cast<float>(cz);
            if (!industrial && random.value() < 0.08f) {  // a small yard with crates and barrels
                crate(d, {x0 + plotX * 0.5f, kCurb, z0 + plotZ * 0.5f});
                barrel(d, {x0 + plotX * 0.5f + 2, kCurb, z0 + plotZ * 0.5f + 1});
                continue;
            }
            const float setback = random.range(0.5f, 3.0f);
            const float w = plotX - setback * 2 - random.range(0.0f, 4.0f);
            const float dz = plotZ - setback * 2 - random.range(0.0f, 4.0f);
            const eng::Vec2 centre{x0 + plotX * 0.5f, z0 + plotZ * 0.5f};
            const float height = industrial ? random.range(7.0f, 12.0f) : random.range(8.0f, 20.0f) + random.range(0.0f, 80.0f) * scale * scale;
            const int colour = walls[random.value() < 0.5f ? 0 : 1];
            d.building(centre, {w, dz}, height, colour);
            if (random.value() < 0.6f)  // a plant box on the roof
                d.box({centre.x + w * 0.2f, height + 0.75f, centre.y - dz * 0.2f}, {3, 1.5f, 2.5f}, Metal);
        }
    }
    if (industrial) {
        for (int k = 0; k < 8; ++k) {
            const eng::Vec3 at{random.range(-inner + 2, inner - 2), kCurb, random.range(-inner + 2, inner - 2)};
            if (std::abs(at.x) < 4 || std::abs(at.z) < 4) (k % 2 ? crate(d, at) : barrel(d, at));
        }
    }
}

void park(BlockData& d, eng::Random& random) {
    const float inner = kLot * 0.5f - kSidewalk;
    d.slab(0, 0, inner * 2, inner * 2, 0.2f, Grass);
    d.slab(0, 0, inner * 2, 3, 0.21f, PlazaTiles);
    d.slab(0, 0, 3, inner * 2, 0.21f, PlazaTiles);
    d.slab(inner * 0.5f, inner * 0.5f, 14, 10, 0.22f, Water);
    for (int k = 0; k < 22; ++k) {
        const eng::Vec3 at{random.range(-inner + 3, inner - 3), 0.2f, random.range(-inner + 3, inner - 3)};
        if (std::abs(at.x) < 4 || std::abs(at.z) < 4) continue;
        if (at.x > inner * 0.5f - 9 && at.z > inner * 0.5f - 7) continue;
        tree(d, random, at);
    }
    for (float t = -inner + 8; t < inner - 4; t += 12) {
        bench(d, {t, 0.21f, 2.6f}, true);
        bench(d, {2.6f, 0.21f, t}, false);
    }
}

void plaza(BlockData& d, eng::Random& random) {
    const float inner = kLot * 0.5f - kSidewalk;
    d.slab(0, 0, inner * 2, inner * 2, 0.18f, PlazaTiles);
    if (random.value() < 0.5f) {  // fountain
        d.prop({0, 0.5f, 0}, {12, 0.8f, 12}, Pavement);
        d.box({0, 0.92f, 0}, {11, 0.05f, 11}, Water);
        d.prop({0, 2, 0}, {1.5f, 3, 1.5f}, Pavement);
    } else {  // monument
        d.prop({0, 1, 0}, {10, 2, 10}, Pavement);
        d.prop({0, 12, 0}, {2.5f, 20, 2.5f}, WallCream);
        d.box({0, 22.75f, 0}, {3.5f, 1.5f, 3.5f}, WallGold);
    }
    for (int k = 0; k < 4; ++k) {
        const float sx = k % 2 ? 1.0f : -1.0f, sz = k < 2 ? 1.0f : -1.0f;
        tree(d, random, {sx * (inner - 6), 0.18f, sz * (inner - 6)});
        lamp(d, {sx * 12, 0.18f, sz * 12});
        bench(d, {sx * 16, 0.18f, sz * 8}, false);
    }
}

void landmark(BlockData& d, eng::Random& random) {
    const float inner = kLot * 0.5f - kSidewalk;
    d.slab(0, 0, inner * 2, inner * 2, 0.18f, PlazaTiles);
    d.building({0, 0}, {40, 40}, 14, WallCream);
    d.building({0, 0}, {22, 22}, 140 + random.range(0.0f, 30.0f), WallGold);
    for (int k = 0; k < 4; ++k) {
        const float sx = k % 2 ? 1.0f : -1.0f, sz = k < 2 ? 1.0f : -1.0f;
        tree(d, random, {sx * (inner - 5), 0.18f, sz * (inner - 5)});
    }
}

// --- Objects ---------------------------------------------------------------------------------------------

std::string recordList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out + "]";
}

void addBoxColliders(SceneObject& o, const std::vector<std::pair<eng::Vec3, eng::Vec3>>& boxes) {
    for (const auto& [centre, size] : boxes) o.add("BoxCollider").set("center", vec(centre)).set("size", vec(size));
}

// A drawn city piece: the CityBlock mesh on `o`, colliders on its children (the props' child named
// `propsName`).
void finishPiece(SceneObject& o, const BlockData& d, const std::vector<std::pair<eng::Vec3, eng::Vec3>>& ground,
                 const char* propsName = "Props") {
    o.add("CityBlock")
        .set("palette", paletteText())
        .set("windowColor", std::to_string(Glass))
        .set("buildings", recordList(d.buildings))
        .set("boxes", recordList(d.boxes));
    if (!ground.empty()) {
        SceneObject& g = o.child("Ground");
        g.tag = "street";
        g.layer = "Terrain";
        g.add("NavigationStatic");  // streets, pavements and lawns are where people walk
        addBoxColliders(g, ground);
    }
    if (!d.buildingColliders.empty()) {
        SceneObject& b = o.child("Buildings");
        b.layer = "Walls";
        addBoxColliders(b, d.buildingColliders);
    }
    if (!d.propColliders.empty()) addBoxColliders(o.child(propsName), d.propColliders);
}

SceneObject makeBlock(const Plan& plan, eng::Random& random, int i, int j) {
    SceneObject o;
    o.name = "Block " + std::to_string(i) + "-" + std::to_string(j);
    o.position = plan.blockCentre(i, j);
    BlockData d;
    pavements(d, random);
    switch (plan.kinds[i][j]) {
        case BlockKind::Buildings: buildings(d, random, heightScale(plan, i, j), false); break;
        case BlockKind::Industrial: buildings(d, random, 0, true); break;
        case BlockKind::Park: park(d, random); break;
        case BlockKind::Plaza: plaza(d, random); break;
        case BlockKind::Landmark: landmark(d, random); break;
    }
    finishPiece(o, d, {{{0, kCurb * 0.5f - 0.25f, 0}, {kLot, kCurb + 0.5f, kLot}}});
    return o;
}

// Lane marks and parked cars of one road stretch between two crossing squares, in the road line's own
// space: from `a` to `b` along the road. `alongX` says which world axis the road follows.
void laneMarks(BlockData& d, eng::Random& random, float a, float b, float width, bool avenue, bool alongX) {
    auto mark = [&](float t0, float t1, float offset, float thickness, int colour) {
        const float mid = (t0 + t1) * 0.5f, len = t1 - t0;
        if (alongX) d.box({mid, 0.01f, offset}, {len, 0.02f, thickness}, colour);
        else d.box({offset, 0.01f, mid}, {thickness, 0.02f, len}, colour);
    };
    const float crossing = 3.5f, start = a + crossing + 1, end = b - crossing - 1;
    if (avenue) {
        mark(start, end, 0.2f, 0.15f, LaneYellow);
        mark(start, end, -0.2f, 0.15f, LaneYellow);
        for (float t = start; t + 3 < end; t += 9) {
            mark(t, t + 3, kLane + 0.5f, 0.15f, LaneWhite);
            mark(t, t + 3, -kLane - 0.5f, 0.15f, LaneWhite);
        }
    } else {
        for (float t = start; t + 3 < end; t += 7) mark(t, t + 3, 0, 0.15f, LaneYellow);
        mark(start, end, kLane, 0.12f, LaneWhite);
        mark(start, end, -kLane, 0.12f, LaneWhite);
    }
    // Zebra crossings and stop lines at both ends.
    const float half = width * 0.5f - 0.5f;
    for (float t : {a + crossing * 0.5f + 0.2f, b - crossing * 0.5f - 0.2f})
        for (float s = -half + 0.4f; s <= half; s += 1.2f) mark(t - crossing * 0.5f + 0.3f, t + crossing * 0.5f - 0.3f, s, 0.55f, LaneWhite);
    mark(start - 0.6f, start - 0.2f, -width * 0.25f, width * 0.5f - 0.5f, LaneWhite);
    mark(end + 0.2f, end + 0.6f, width * 0.25f, width * 0.5f - 0.5f, LaneWhite);
    // Parked cars along the parking strips of a street, clear of the crossings.
    if (avenue) return;
    for (float side : {-1.0f, 1.0f}) {
        for (float t = start + 6; t + 5 < end - 4; t += random.range(6.0f, 16.0f)) {
            if (random.value() < 0.45f) continue;
            const float offset = side * (kLane + 1.25f);
            parkedCar(d, random, alongX ? eng::Vec3{t, 0, offset} : eng::Vec3{offset, 0, t}, alongX);
        }
    }
}

// A street stretch along z closed to traffic, from `a` to `b`: paving, a row of trees and benches.
void pedestrianWalk(BlockData& d, eng::Random& random, float a, float b, float width) {
    d.slab(0, (a + b) * 0.5f, width, b - a, kCurb, PlazaTiles);
    for (float t = a + 8; t < b - 6; t += 12) {
        tree(d, random, {0, kCurb, t});
        if (random.value() < 0.5f) bench(d, {width * 0.25f, kCurb, t + 6}, false);
    }
}

// Road line k of one axis: along x (`alongX`, at z = centre) or along z (at x = centre). Lines along x
// carry the crossing squares; lines along z stop at them.
SceneObject makeRoadLine(const Plan& plan, eng::Random& random, int k, bool alongX) {
    const std::vector<float>& cross = alongX ? plan.x : plan.z;
    const float centre = (alongX ? plan.z : plan.x)[static_cast<std::size_t>(k)];
    const float width = roadWidth(k);
    SceneObject o;
    o.name = std::string(isAvenue(k) ? "Avenue " : "Street ") + (alongX ? "X" : "Z") + std::to_string(k);
    o.position = alongX ? eng::Vec3{0, 0, centre} : eng::Vec3{centre, 0, 0};
    BlockData d;
    std::vector<std::pair<eng::Vec3, eng::Vec3>> ground;
    auto surface = [&](float a, float b) {
        const float mid = (a + b) * 0.5f, len = b - a;
        const eng::Vec3 c = alongX ? eng::Vec3{mid, -0.05f, 0} : eng::Vec3{0, -0.05f, mid};
        const eng::Vec3 s = alongX ? eng::Vec3{len, 0.1f, width} : eng::Vec3{width, 0.1f, len};
        d.box(c, s, Asphalt);
        ground.push_back({{c.x, -0.25f, c.z}, {s.x, 0.5f, s.z}});
    };
    if (alongX) surface(plan.edgeMin, plan.edgeMax);
    for (int s = 0; s < kBlocks; ++s) {
        const float a = cross[static_cast<std::size_t>(s)] + roadWidth(s) * 0.5f;
        const float b = cross[static_cast<std::size_t>(s) + 1] - roadWidth(s + 1) * 0.5f;
        if (!alongX && plan.walk[k][s]) {
            pedestrianWalk(d, random, a, b, width);
            ground.push_back({{0, kCurb * 0.5f - 0.25f, (a + b) * 0.5f}, {width, kCurb + 0.5f, b - a}});
            continue;
        }
        if (!alongX) surface(a, b);
        laneMarks(d, random, a, b, width, isAvenue(k), alongX);
    }
    finishPiece(o, d, ground);
    return o;
}

// The ring outside the edge roads: a pavement and a wall the player cannot get over.
SceneObject makeCityEdge(const Plan& plan) {
    SceneObject o;
    o.name = "City Edge";
    BlockData d;
    const float lo = plan.edgeMin, hi = plan.edgeMax, span = hi - lo, mid = (lo + hi) * 0.5f;
    const float walk = lo - kSidewalk * 0.5f, wall = lo - kSidewalk - 0.5f, outer = span + 2 * kSidewalk + 2;
    std::vector<std::pair<eng::Vec3, eng::Vec3>> ground, walls;
    for (int side = 0; side < 4; ++side) {
        const float sign = side % 2 ? -1.0f : 1.0f;
        const bool alongX = side < 2;
        auto place = [&](float offset, float length, float thick, float height, float y) {
            const float at = mid + sign * (mid - offset);
            return std::pair{alongX ? eng::Vec3{mid, y, at} : eng::Vec3{at, y, mid},
                             alongX ? eng::Vec3{length, height, thick} : eng::Vec3{thick, height, length}};
        };
        const auto [pc, ps] = place(walk, span + 2 * kSidewalk, kSidewalk, kCurb, kCurb * 0.5f);
        d.box(pc, ps, Pavement);
        ground.push_back(place(walk, span + 2 * kSidewalk, kSidewalk, kCurb + 0.5f, kCurb * 0.5f - 0.25f));
        const auto [wc, ws] = place(wall, outer, 1, kEdgeWallHeight, kEdgeWallHeight * 0.5f);
        d.box(wc, ws, EdgeWall);
        walls.push_back(place(wall, outer, 1, kEdgeColliderHeight, kEdgeColliderHeight * 0.5f));
        for (float t = lo + 10; t < hi; t += 20) {
            const float at = mid + sign * (mid - (lo - 0.6f));
            lamp(d, alongX ? eng::Vec3{t, kCurb, at} : eng::Vec3{at, kCurb, t});
        }
    }
    d.buildingColliders = walls;
    finishPiece(o, d, ground);
    return o;
}

// --- Road network ------------------------------------------------------------------------------------------

struct Network {
    std::vector<SceneObject> paths;
    // Per junction (i, k): the path leaving north and east (its first node), arriving from south and west
    // (its last node). Empty ids where the road does not go on.
    struct Ways {
        std::string north, east, south, west;
    };
    std::vector<std::vector<Ways>> ways;
};

std::string junctionId(int i, int k) { return "J" + std::to_string(i) + "_" + std::to_string(k); }

// Builds every road path in a scratch world, links its nodes with the level-tool rule and names paths and
// nodes with it, then reads the result back as scene objects.
Network makeNetwork(const Plan& plan) {
    Network net;
    net.ways.assign(kBlocks + 1, std::vector<Network::Ways>(kBlocks + 1));
    eng::World world;
    eng::GameObject& scratch = world.createObject("Scratch");
    scratch.setActive(false);  // nothing wakes: the links are checked by the game when the scene loads
    eng::GameObject& group = world.createObject("Paths", &scratch.transform());

    struct Stretch {
        int fromI, fromK, toI, toK;
        float width;
    };
    std::vector<Stretch> stretches;
    for (int k = 0; k <= kBlocks; ++k)
        for (int i = 0; i < kBlocks; ++i) {
            stretches.push_back({i, k, i + 1, k, roadWidth(k)});  // along x, at road line k
            if (!plan.walk[k][i]) stretches.push_back({k, i, k, i + 1, roadWidth(k)});  // along z, at road line k
        }
    std::vector<game::VehiclePath*> built;
    for (const Stretch& s : stretches) {
        const bool alongX = s.fromK == s.toK;
        const eng::Vec3 from{plan.x[static_cast<std::size_t>(s.fromI)], 0, plan.z[static_cast<std::size_t>(s.fromK)]};
        const eng::Vec3 to{plan.x[static_cast<std::size_t>(s.toI)], 0, plan.z[static_cast<std::size_t>(s.toK)]};
        const float fromHalf = roadWidth(alongX ? s.fromI : s.fromK) * 0.5f + kJunctionClearance;
        const float toHalf = roadWidth(alongX ? s.toI : s.toK) * 0.5f + kJunctionClearance;
        const eng::Vec3 dir = eng::normalize(to - from);
        const eng::Vec3 a = from + dir * fromHalf, b = to - dir * toHalf;
        const int nodes = std::max(3, static_cast<int>(std::ceil(eng::distance(a, b) / kNodeSpacing)) + 1);
        eng::GameObject& path = world.createObject("Path", &group.transform());
        for (int n = 0; n < nodes; ++n) {
            eng::GameObject& node = world.createObject("Node", &path.transform());
            node.transform().setPosition(a + (b - a) * (static_cast<float>(n) / static_cast<float>(nodes - 1)));
            node.addComponent<game::Node>()->widthDistance = s.width == kAvenueWidth ? 2 * kLane : kLane;
        }
        auto* vp = path.addComponent<game::VehiclePath>();
        built.push_back(vp);
    }
    game::sortPaths(group);
    for (std::size_t p = 0; p < built.size(); ++p) {
        game::VehiclePath& vp = *built[p];
        game::linkPathNodes(vp);
        const Stretch& s = stretches[p];
        SceneObject path;
        path.name = vp.gameObject().name();
        path.id = "P" + std::to_string(p + 1);
        path.add("VehiclePath");
        const auto& children = vp.transform().children();
        auto nodeId = [&](std::size_t n) { return path.id + "_" + children[n]->gameObject().name(); };
        for (std::size_t n = 0; n < children.size(); ++n) {
            const eng::GameObject& obj = children[n]->gameObject();
            const game::Node& node = *obj.getComponent<game::Node>();
            SceneObject& o = path.child(obj.name());
            o.id = nodeId(n);
            o.layer = "RoadNode";  // the traffic spawner finds nodes by this layer
            o.position = obj.transform().position();
            const eng::Quat q = obj.transform().rotation();
            o.rotation = "{\"x\": " + num(q.x, 1e-6f) + ", \"y\": " + num(q.y, 1e-6f) + ", \"z\": " + num(q.z, 1e-6f) +
                         ", \"w\": " + num(q.w, 1e-6f) + "}";
            const std::string previous = node.previousNode ? nodeId(n - 1) : junctionId(s.fromI, s.fromK);
            const std::string next = node.nextNode ? nodeId(n + 1) : junctionId(s.toI, s.toK);
            o.add("Node")
                .set("previousNode", text(previous))
                .set("nextNode", text(next))
                .set("widthDistance", num(node.widthDistance))
                .set("nodeColor", "[" + num(node.nodeColor.r) + ", " + num(node.nodeColor.g) + ", " +
                                      num(node.nodeColor.b) + ", " + num(node.nodeColor.a) + "]")
                .set("parentPath", text(node.parentPath))
                .set("firistNode", boolean(node.firistNode))
                .set("lastNode", boolean(node.lastNode));
            o.add("SphereCollider").set("isTrigger", "true").set("radius", "1");
        }
        const std::string first = nodeId(0), last = nodeId(children.size() - 1);
        auto& fromWays = net.ways[static_cast<std::size_t>(s.fromI)][static_cast<std::size_t>(s.fromK)];
        auto& toWays = net.ways[static_cast<std::size_t>(s.toI)][static_cast<std::size_t>(s.toK)];
        if (s.fromK == s.toK) {
            fromWays.east = first;
            toWays.west = last;
        } else {
            fromWays.north = first;
            toWays.south = last;
        }
        net.paths.push_back(std::move(path));
    }
    return net;
}

// A lamp post at a corner of a four-way junction showing the light of one way node. `corner` is in the
// junction's space, `junction` its world position; the post itself is drawn with the other posts.
SceneObject makeTrafficLight(const std::string& id, const std::string& node, eng::Vec3 junction, eng::Vec3 corner,
                             BlockData& posts) {
    SceneObject o;
    o.name = "TrafficLight";
    o.id = id;
    o.position = corner;
    const eng::Vec3 at = junction + corner;
    posts.box({at.x, 2.6f, at.z}, {0.25f, 5.2f, 0.25f}, Metal);
    posts.box({at.x, 4.8f, at.z}, {0.5f, 1.8f, 0.5f}, Metal);
    o.add("BoxCollider").set("center", vec({0, 2.6f, 0})).set("size", vec({0.3f, 5.2f, 0.3f}));
    const char* const names[3] = {"Red", "Yellow", "Green"};
    const char* const colours[3] = {"#FF3B30", "#FFC928", "#3BE36B"};
    for (int l = 0; l < 3; ++l) {
        SceneObject& lampObject = o.child(names[l]);
        lampObject.id = id + "_" + names[l];
        lampObject.position = {0, 5.35f - 0.55f * static_cast<float>(l), 0};
        lampObject.active = l == 2;
        lampObject.add("PrimitiveMesh").set("shape", "\"Cube\"").set("size", "0.6").set("color", text(colours[l]));
    }
    o.add("TrafficLight")
        .set("currentNode", text(node))
        .set("redLight", text(id + "_Red"))
        .set("yellowLight", text(id + "_Yellow"))
        .set("greenLight", text(id + "_Green"));
    return o;
}

// One WaysControl per junction, its ways in the order north, east, south, west (those that exist). Four-way
// junctions run lights: north and south together, then east and west, each lamp on the right-hand kerb of
// the traffic coming in on its way. `posts` collects the lamp posts' geometry.
SceneObject makeJunctions(const Plan& plan, const Network& net, BlockData& posts) {
    eng::World world;  // the junctions are named by the level-tool rule too
    eng::GameObject& group = world.createObject("Ways");
    for (int n = 0; n < (kBlocks + 1) * (kBlocks + 1); ++n) world.createObject("Junction", &group.transform());
    game::sortWays(group);
    SceneObject junctions;
    junctions.name = "Ways";
    for (int k = 0; k <= kBlocks; ++k) {
        for (int i = 0; i <= kBlocks; ++i) {
            const auto& w = net.ways[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
            SceneObject& j = junctions.child(group.transform().child(k * (kBlocks + 1) + i)->gameObject().name());
            j.id = junctionId(i, k);
            j.position = {plan.x[static_cast<std::size_t>(i)], 0, plan.z[static_cast<std::size_t>(k)]};
            std::vector<std::string> ways;
            for (const std::string* way : {&w.north, &w.east, &w.south, &w.west})
                if (!way->empty()) ways.push_back(*way);
            ComponentText& c = j.add("WaysControl");
            c.set("ways", std::to_string(ways.size()));
            std::string labels;
            for (std::size_t n = 0; n < ways.size(); ++n) {
                c.set("way" + std::to_string(n + 1), text(ways[n]));
                labels += std::string(n ? ", " : "") + "\"Way" + std::to_string(n + 1) + "\"";
            }
            for (int n = 1; n <= 4; ++n)
                c.set("way" + std::to_string(n) + "Mode", n <= static_cast<int>(ways.size()) ? "1" : "0");
            c.set("trafficMode", "[" + labels + "]");
            if (ways.size() < 4) continue;
            c.set("TCActive", "true").set("TrafficNumber", "1").set("trafficNumbers", "[5, 10]");
            c.set("TrafficTime", "12").set("TrafficWays", "2");
            const float hx = roadWidth(i) * 0.5f + 1, hz = roadWidth(k) * 0.5f + 1;
            // Traffic from the north drives south with its right hand to the west: the north-west corner.
            const eng::Vec3 corners[4] = {{-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {-hx, 0, -hz}};
            for (std::size_t n = 0; n < 4; ++n)
                j.children.push_back(makeTrafficLight(j.id + "_L" + std::to_string(n + 1), ways[n], j.position,
                                                      corners[n], posts));
        }
    }
    return junctions;
}

// --- Levels and the open world's content ------------------------------------------------------------------

// The turn about the vertical axis that looks from `from` toward `to`.
std::string facing(eng::Vec3 from, eng::Vec3 to) {
    const eng::Vec3 d = to - from;
    return vec(eng::Vec3{0, std::atan2(d.x, d.z) * eng::mathf::kRad2Deg, 0});
}

// Twelve mission levels in different districts, inactive until the level controller picks one. Each root
// stands at its block; the start is on a pavement corner and the end a few blocks away.
SceneObject makeLevels(const Plan& plan, eng::Random& random) {
    SceneObject levels;
    levels.name = "Levels";
    // Plazas and parks first (open ground for missions), then a spread over the other districts.
    std::vector<std::pair<int, int>> sites;
    for (BlockKind kind : {BlockKind::Plaza, BlockKind::Park, BlockKind::Landmark})
        for (int i = 0; i < kBlocks; ++i)
            for (int j = 0; j < kBlocks; ++j)
                if (plan.kinds[i][j] == kind) sites.push_back({i, j});
    for (int n = 0; sites.size() < 12; ++n) {
        const int i = (n * 3 + 1) % kBlocks, j = (n * 7 + 2) % kBlocks;
        if (std::find(sites.begin(), sites.end(), std::pair{i, j}) == sites.end()) sites.push_back({i, j});
    }
    const float corner = kLot * 0.5f - kSidewalk * 0.5f;
    for (int n = 0; n < 12; ++n) {
        const auto [i, j] = sites[static_cast<std::size_t>(n)];
        SceneObject& root = levels.child("Level" + std::to_string(n + 1));
        root.active = false;
        root.position = plan.blockCentre(i, j);
        const eng::Vec3 startAt{-corner, kCurb, -corner};
        const int ei = std::clamp(i + random.range(-3, 4), 0, kBlocks - 1);
        const int ej = std::clamp(j + (j < kBlocks / 2 ? 2 : -2), 0, kBlocks - 1);
        const eng::Vec3 endAt = plan.blockCentre(ei, ej) + eng::Vec3{corner, kCurb, corner} - root.position;
        SceneObject& start = root.child("StartPoint");
        start.position = startAt;
        start.rotation = facing(startAt, endAt);  // the player starts facing the way to the end point
        // The end point's trigger leaves for the gun shop behind a fade; on the trigger layer, so neither
        // the camera nor the ground probes take its volume for a wall.
        SceneObject& endPoint = root.child("EndPoint");
        endPoint.templatePath = "templates/end_point.json";
        endPoint.layer = "Trigger";
        endPoint.position = endAt;
        endPoint.active = false;  // revealed when the level's targets are destroyed
    }
    return levels;
}

// The roots of the two play modes; only the chosen mode's root is ever active.
constexpr const char* kOpenWorld = "Open World";
constexpr const char* kSniperMode = "Sniper Mode";
std::string openWorldPath(const std::string& path) { return std::string(kOpenWorld) + "/" + path; }
std::string pathRef(const std::string& path) { return "{\"path\": " + text(path) + "}"; }

// Level 1 (index 0) is playable on foot and is the game's first lesson, all in one plaza: the rifle and the
// shotgun lie on the pavement just ahead of the start, breakable props stand further on, in sight and one per
// target of the level, and the end point waits past them, so breaking them all reveals it close by. The way
// in runs a little off the diagonal to the block's centre, which a corner tree and a lamp stand on.
// Positions are in the level root's space (the block's centre); the block's ground is at kerb height.
void stockFirstLevel(SceneObject& level, int targets) {
    const eng::Vec3 from = level.children[0].position;  // the StartPoint; the EndPoint follows it
    const eng::Vec3 toCentre = eng::normalize(eng::Vec3{-from.x, 0, -from.z});
    const eng::Vec3 sideOfCentre{toCentre.z, 0, -toCentre.x};
    const eng::Vec3 ahead = eng::normalize(toCentre + sideOfCentre * 0.36f);
    const eng::Vec3 side{ahead.z, 0, -ahead.x};  // to the right of the way in
    const auto onGround = [](eng::Vec3 at, float height) { return eng::Vec3{at.x, height, at.z}; };
    constexpr float kFirstProp = 12, kPropSpacing = 4;
    const float pastProps = kFirstProp + kPropSpacing * static_cast<float>(targets) + 2;
    const eng::Vec3 endAt = onGround(from + ahead * pastProps, kCurb);
    level.children[1].position = endAt;
    level.children[0].rotation = facing(from, endAt);

    // The guns lie on a counter across the way, at shoulder height: the pick-up ray along the view reaches a
    // metre past the camera's pivot over the character's head, so a gun much lower could never be picked up.
    // The rifle lies where the view falls when walking straight in, the shotgun a step to the left.
    const eng::Vec3 tableAt = onGround(from + ahead * 2.2f, kCurb);
    SceneObject& table = level.child("");
    table.templatePath = "templates/gun_table.json";
    table.position = tableAt;
    table.rotation = facing(tableAt, tableAt + ahead);
    constexpr float kTableTop = 1.7f;
    const char* const pickups[] = {"gun_assault_rifle_pickup", "gun_shotgun_pickup"};
    for (int n = 0; n < 2; ++n) {
        SceneObject& gun = level.child("");
        gun.templatePath = std::string("templates/") + pickups[n] + ".json";
        gun.add("MinimapMarker").set("color", "\"#7CFF6B\"").set("size", "26").set("clampToRim", "false");
        const eng::Vec3 onTop = tableAt - ahead * 0.15f + side * (n == 0 ? 0.6f : -0.6f);
        gun.position = onGround(onTop, kCurb + kTableTop + 0.04f);
        gun.rotation = vec(eng::Vec3{0, std::atan2(side.x, side.z) * eng::mathf::kRad2Deg, 90});  // along the top
    }
    const char* const props[] = {"destructible_crate", "destructible_barrel", "destructible_barrier"};
    for (int n = 0; n < targets; ++n) {
        SceneObject& prop = level.child("");
        prop.templatePath = std::string("templates/") + props[n % 3] + ".json";
        const float along = kFirstProp + kPropSpacing * static_cast<float>(n);
        prop.position = onGround(from + ahead * along + side * (n % 2 ? 3.0f : -3.0f), kCurb);
    }
}

// The level controller with its twelve levels, the objects it reveals and schedules, the game HUD, the
// on-screen controls, the player with its camera rig and the bullet effect pools: the open world's content,
// under its mode root. The HUD comes before the controls, so the input hub finds the HUD's controller first.
constexpr int kEnemyLayer = 13;  // "Enemy" in assets/settings/project.json

void addLevelFlow(SceneObject& openWorld, eng::Random& random) {
    std::vector<SceneObject>& roots = openWorld.children;  // the levels first
    std::vector<int> targets;
    std::string levels;
    for (int n = 1; n <= 12; ++n) {
        targets.push_back(random.range(2, 6));
        const std::string level = openWorldPath("Levels/Level" + std::to_string(n));
        levels += std::string(levels.empty() ? "" : ", ") + "{\"Level\": " + pathRef(level) +
                  ", \"endPoint\": " + pathRef(level + "/EndPoint") + ", \"missionTargets\": " +
                  std::to_string(targets.back()) + ", \"PlayerPosition\": " + pathRef(level + "/StartPoint") + "}";
    }
    SceneObject& firstLevel = roots.front().children.front();
    stockFirstLevel(firstLevel, targets.front());
    const eng::Vec3 firstStart = firstLevel.position + firstLevel.children.front().position;  // its StartPoint

    SceneObject& ads = roots.emplace_back();
    ads.name = "Ads";
    ads.active = false;
    SceneObject& gun = roots.emplace_back();
    gun.name = "Gun Trigger";
    gun.active = false;

    SceneObject& hud = roots.emplace_back();
    hud.templatePath = "templates/game_hud.json";
    const std::string panel = openWorldPath("Controls/MobileUIPanel");
    hud.add("GameManagerAndUI")
        .set("MobileUIPanel", pathRef(panel))
        .set("MobileButtonsPanel", pathRef(panel + "/MobileButtonsPanel"))
        .set("MobileButtonsDrivingPanel", pathRef(panel + "/MobileButtonsDrivingPanel"));
    SceneObject& controls = roots.emplace_back();
    controls.templatePath = "templates/touch_controls.json";
    roots.emplace_back().templatePath = "templates/minimap.json";

    // The level controller puts the player at the live level's start; until then it stands at level 1's.
    SceneObject& player = roots.emplace_back();
    player.templatePath = "templates/player.json";
    player.position = firstStart;
    SceneObject& rig = roots.emplace_back();
    rig.templatePath = "templates/camera_rig.json";
    rig.position = firstStart + eng::Vec3{0, 1.5f, 0};
    SceneObject& pools = roots.emplace_back();
    pools.templatePath = "templates/bullet_effect_pools.json";
    SceneObject& layers = roots.emplace_back();  // where the player's punches can strike enemies
    layers.name = "Layer Registry";
    layers.add("CheckLayer").set("enemyLayer", std::to_string(1 << kEnemyLayer));
    SceneObject& objectives = roots.emplace_back();  // the pop-up that types each level's instruction
    objectives.templatePath = "templates/objective_popup.json";

    SceneObject& controller = roots.emplace_back();
    controller.name = "Level Controller";
    controller.add("Metro_LevelController")
        .set("player", pathRef(openWorldPath("Player")))
        .set("gunTrigger", pathRef(openWorldPath("Gun Trigger")))
        .set("ADS_Object", pathRef(openWorldPath("Ads")))
        .set("Metro_Levels", "[" + levels + "]");
    controller.add("SceneController");
}

// Both play modes share the city, its traffic and the progress keeper (kept across loads, so it stays a
// scene root); the open world's levels and player sit under one mode root and the sniper mode's content
// under the other. Both roots are written inactive: PlayModeRoots turns on the chosen one when the scene
// is created.
void addPlayModes(std::vector<SceneObject>& roots, const Plan& plan, eng::Random& random) {
    SceneObject& handler = roots.emplace_back();
    handler.name = "GameHandler";
    handler.add("GameHandler");

    SceneObject& openWorld = roots.emplace_back();
    openWorld.name = kOpenWorld;
    openWorld.active = false;
    openWorld.children.push_back(makeLevels(plan, random));
    addLevelFlow(openWorld, random);
    SceneObject& sniper = roots.emplace_back();
    sniper.name = kSniperMode;
    sniper.active = false;

    SceneObject& modes = roots.emplace_back();
    modes.name = "Play Modes";
    modes.add("PlayModeRoots").set("modeRoots", "[" + pathRef(kOpenWorld) + ", " + pathRef(kSniperMode) + "]");
}

std::vector<SceneObject> makeCity(uint64_t seed) {
    eng::Random random(seed);
    const Plan plan = makePlan(random);
    std::vector<SceneObject> roots;

    SceneObject& sun = roots.emplace_back();
    sun.name = "Sun";
    sun.rotation = vec(eng::Vec3{48, -35, 0});
    sun.add("Light").set("lightType", "\"Directional\"").set("color", "\"#FFF2DC\"").set("intensity", "1.05");

    SceneObject& air = roots.emplace_back();
    air.name = "Atmosphere";
    air.add("SceneAtmosphere")
        .set("ambientLight", "\"#6E7A8C\"")
        .set("fog", "true")
        .set("fogColor", "\"#BFD4E6\"")
        .set("fogStart", "100")
        .set("fogEnd", "600");

    SceneObject& city = roots.emplace_back();
    city.name = "City";
    // Loads the city's shipped navigation mesh, scenes/gameplay.navmesh.
    city.add("NavMeshSurface").set("scene", "\"scenes/gameplay.json\"");
    for (int j = 0; j < kBlocks; ++j)
        for (int i = 0; i < kBlocks; ++i) city.children.push_back(makeBlock(plan, random, i, j));
    for (int k = 0; k <= kBlocks; ++k) {
        city.children.push_back(makeRoadLine(plan, random, k, true));
        city.children.push_back(makeRoadLine(plan, random, k, false));
    }
    city.children.push_back(makeCityEdge(plan));

    Network net = makeNetwork(plan);
    BlockData posts;
    SceneObject junctions = makeJunctions(plan, net, posts);
    SceneObject& postsObject = city.child("Traffic Light Posts");
    finishPiece(postsObject, posts, {});

    SceneObject& roads = roots.emplace_back();
    roads.name = "Road Network";
    SceneObject& paths = roads.child("Paths");
    paths.children = std::move(net.paths);
    roads.children.push_back(std::move(junctions));

    addPlayModes(roots, plan, random);
    return roots;
}

}  // namespace

int main(int argc, char** argv) {
    generator::Options options;
    if (!generator::parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: make_city [--seed N] [--out FILE]\n");
        return 2;
    }
    const uint64_t seed = options.seed;
    const std::string& outPath = options.out;
    eng::registerEngineTypes();
    game::registerGameTypes();
    const std::string scene = sceneText(makeCity(seed));
    if (outPath.empty()) {
        std::cout << scene;
        return std::cout ? 0 : 1;
    }
    std::ofstream out(outPath, std::ios::binary);
    out << scene;
    if (!out) {
        std::fprintf(stderr, "make_city: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}
