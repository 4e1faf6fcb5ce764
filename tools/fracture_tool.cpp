// Fracture tool: makes the broken copy of a destructible prop from the prop's template.
//
//   fracture_tool --in TEMPLATE --out FILE [--assets DIR] [--seed N] [--fractures N] [--min-size M]
//                 [--inside #RRGGBB] [--density KG_PER_M3]
//
// The prop's look is read from its template (every PrimitiveMesh cube in its tree, nested templates
// included; TEMPLATE is a path inside the asset folder DIR, default "assets"). In `--fractures` rounds
// (default 2) every piece is split in two by a plane with a random normal through a random point of the
// piece's bounds grown by 0.15 m; cut faces are closed (drawn in the `--inside` colour). Pieces smaller
// than `--min-size` (default 0.2 m) along all three axes are dropped. The result is a template whose root,
// "<prop name> Fractured", holds one object per piece: its mesh (DestructiblePiece, in the copy's space, so
// the cut points stay exactly shared), a convex collider and a body weighing `--density` (default 250)
// per cubic metre; bodies turn about their colliders' centre. The same seed gives the same bytes.
//
// The committed broken copies were made with:
//   fracture_tool --in templates/destructible_crate.json --out assets/templates/destructible_crate_fractured.json --seed 1
//   fracture_tool --in templates/destructible_barrel.json --out assets/templates/destructible_barrel_fractured.json --seed 2 --inside #8A8F96
//   fracture_tool --in templates/destructible_barrier.json --out assets/templates/destructible_barrier_fractured.json --seed 3 --inside #F2F2F2
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "game_types.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/math/color.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_cut.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/primitives.h"
#include "platform/scene/json_writer.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace {

struct Options {
    std::string in, out, assets = "assets";
    uint64_t seed = 1;
    int fractures = 2;
    float minSize = 0.2f;
    eng::Color inside = eng::Color{0.86f, 0.72f, 0.5f, 1};
    float density = 250;
};

constexpr float kBoundsGrowth = 0.15f;  // the random cut point may lie a little outside the piece

struct SourceMesh {
    std::string name;
    eng::MeshData mesh;
    std::vector<eng::Color> colors;  // per submesh
};

int submeshFor(SourceMesh& source, const eng::Color& color) {
    for (std::size_t i = 0; i < source.colors.size(); ++i)
        if (source.colors[i] == color) return static_cast<int>(i);
    source.colors.push_back(color);
    source.mesh.submeshes.emplace_back();
    return static_cast<int>(source.colors.size() - 1);
}

// Appends the cube of `primitive` in the root's space, into the submesh of its colour.
void addCube(SourceMesh& source, const eng::PrimitiveMesh& primitive, const eng::Transform& root) {
    const std::shared_ptr<eng::Mesh> cube = eng::makeCubeMesh(primitive.size);
    const eng::Transform& at = primitive.transform();
    const eng::Quat turn = eng::inverse(root.rotation()) * at.rotation();
    const auto base = static_cast<uint32_t>(source.mesh.positions.size());
    const auto shell = static_cast<uint32_t>(source.mesh.positions.size() / cube->positions().size());  // one per cube
    for (std::size_t i = 0; i < cube->positions().size(); ++i) {
        source.mesh.shells.push_back(shell);
        source.mesh.positions.push_back(root.inverseTransformPoint(at.transformPoint(cube->positions()[i])));
        // Cube faces stay square to their axes under scaling, so turning the normal is enough.
        source.mesh.normals.push_back(eng::normalize(turn * cube->normals()[i]));
        source.mesh.uvs.push_back(cube->uvs()[i]);
    }
    std::vector<uint32_t>& list = source.mesh.submeshes[static_cast<std::size_t>(submeshFor(source, primitive.color))];
    for (uint32_t index : cube->triangles(0)) list.push_back(base + index);
}

void collect(SourceMesh& source, const eng::GameObject& object, const eng::Transform& root) {
    for (const auto& component : object.components()) {
        const auto* primitive = dynamic_cast<const eng::PrimitiveMesh*>(component.get());
        if (!primitive) continue;
        if (primitive->shape == "Cube") addCube(source, *primitive, root);
        else eng::log::warning("fracture_tool: " + object.name() + ": only cubes are closed solids; \"" + primitive->shape + "\" skipped");
    }
    for (const eng::Transform* child : object.transform().children()) collect(source, child->gameObject(), root);
}

eng::Vec3 randomPointIn(eng::Random& random, const eng::Bounds& bounds) {
    const eng::Vec3 lo = bounds.min() - eng::Vec3::one() * (kBoundsGrowth * 0.5f);
    const eng::Vec3 size = bounds.size() + eng::Vec3::one() * kBoundsGrowth;
    const float x = random.value(), y = random.value(), z = random.value();
    return lo + eng::scale(size, {x, y, z});
}

std::vector<eng::MeshData> fracture(const eng::MeshData& whole, const Options& options, int capSubmesh) {
    eng::Random random(options.seed);
    std::vector<eng::MeshData> pieces{whole};
    for (int round = 0; round < options.fractures; ++round) {
        std::vector<eng::MeshData> next;
        for (const eng::MeshData& piece : pieces) {
            const eng::Vec3 normal = random.onUnitSphere();
            const eng::Vec3 point = randomPointIn(random, eng::meshBounds(piece));
            eng::MeshHalves halves = eng::cutMesh(piece, eng::Plane(normal, point), capSubmesh);
            // A plane that misses the piece leaves it whole.
            if (!eng::meshEmpty(halves.front)) next.push_back(std::move(halves.front));
            if (!eng::meshEmpty(halves.back)) next.push_back(std::move(halves.back));
        }
        pieces = std::move(next);
    }
    std::vector<eng::MeshData> kept;
    for (eng::MeshData& piece : pieces) {
        const eng::Vec3 size = eng::meshBounds(piece).size();
        if (size.x < options.minSize && size.y < options.minSize && size.z < options.minSize) {
            std::cout << "Destroyed a small fracture for optimization\n";
            continue;
        }
        kept.push_back(std::move(piece));
    }
    return kept;
}

// --- Output ----------------------------------------------------------------------------------------------

// Exact floats (shortest text that reads back the same): rounding would merge cut points that lie close
// together and open the pieces there.
std::string number(float v) {
    eng::JsonWriter w;
    w.value(v + 0.0f);  // + 0 turns a negative zero into zero
    return w.take();
}
std::string text(std::string_view s) {
    eng::JsonWriter w;
    w.value(s);
    return w.take();
}
// "[a, b, ...]" of the numbers (appended piece by piece: GCC 12 misreads chains of string additions).
std::string numbers(std::initializer_list<float> values) {
    std::string out = "[";
    for (float v : values) {
        if (out.size() > 1) out += ", ";
        out += number(v);
    }
    out += "]";
    return out;
}
std::string vec(eng::Vec3 v) { return numbers({v.x, v.y, v.z}); }
std::string vec(eng::Vec2 v) { return numbers({v.x, v.y}); }
std::string color(const eng::Color& c) { return numbers({c.r, c.g, c.b, c.a}); }

template <class T, class F>
std::string list(const std::vector<T>& items, F&& write) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += write(items[i]);
    }
    out += "]";
    return out;
}

std::string pieceText(const std::string& name, const eng::MeshData& piece, const std::vector<eng::Color>& colors,
                      float density) {
    std::string submeshes = "[";
    for (std::size_t s = 0; s < piece.submeshes.size(); ++s) {
        if (s) submeshes += ",\n          ";
        submeshes += "{\"color\": ";
        submeshes += color(colors[s]);
        submeshes += ", \"triangles\": ";
        submeshes += list(piece.submeshes[s], [](uint32_t i) { return std::to_string(i); });
        submeshes += "}";
    }
    submeshes += "]";
    const float mass = std::fmax(0.1f, density * std::fabs(eng::meshVolume(piece)));
    std::string out = "    {\"name\": ";
    out += text(name);
    out += ",\n     \"components\": [\n      {\"type\": \"DestructiblePiece\",\n       \"vertices\": ";
    out += list(piece.positions, [](eng::Vec3 v) { return vec(v); });
    out += ",\n       \"normals\": ";
    out += list(piece.normals, [](eng::Vec3 v) { return vec(v); });
    out += ",\n       \"uv\": ";
    out += list(piece.uvs, [](eng::Vec2 v) { return vec(v); });
    out += ",\n       \"submeshes\": ";
    out += submeshes;
    out += "},\n      {\"type\": \"MeshCollider\", \"convex\": true},\n      {\"type\": \"Rigidbody\", \"mass\": ";
    out += number(mass);
    out += "}]}";
    return out;
}

std::string templateText(const SourceMesh& source, const std::vector<eng::MeshData>& pieces, float density) {
    std::string out = "{\n  \"objects\": [\n   {\"name\": ";
    out += text(source.name + " Fractured");
    out += ", \"children\": [\n";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += ",\n";
        out += pieceText(source.name + " Piece " + std::to_string(i + 1), pieces[i], source.colors, density);
    }
    out += "\n   ]}\n  ]\n}\n";
    return out;
}

// --- Command line ------------------------------------------------------------------------------------------

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (arg == "--in") o.in = value;
        else if (arg == "--out") o.out = value;
        else if (arg == "--assets") o.assets = value;
        else if (arg == "--seed") o.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (arg == "--fractures") o.fractures = std::atoi(value.c_str());
        else if (arg == "--min-size") o.minSize = std::strtof(value.c_str(), nullptr);
        else if (arg == "--density") o.density = std::strtof(value.c_str(), nullptr);
        else if (arg == "--inside") {
            const auto parsed = eng::Color::fromHex(value);
            if (!parsed) return false;
            o.inside = *parsed;
        } else return false;
    }
    return !o.in.empty() && !o.out.empty() && o.fractures >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: fracture_tool --in TEMPLATE --out FILE [--assets DIR] [--seed N] [--fractures N]"
                     " [--min-size M] [--inside #RRGGBB] [--density KG_PER_M3]\n";
        return 2;
    }
    eng::registerEngineTypes();
    game::registerGameTypes();
    eng::setAssetRoot(options.assets);
    eng::World world;
    eng::SceneLoader loader(world);
    const eng::GameObject* prop = loader.loadTemplate(options.in);
    if (!prop) return 1;

    SourceMesh source;
    source.name = prop->name();
    collect(source, *prop, prop->transform());
    if (source.mesh.positions.empty()) {
        eng::log::error("fracture_tool: " + options.in + " has no cube to break");
        return 1;
    }
    const int capSubmesh = static_cast<int>(source.colors.size());
    source.colors.push_back(options.inside);
    const std::vector<eng::MeshData> pieces = fracture(source.mesh, options, capSubmesh);

    std::ofstream file(options.out, std::ios::binary);
    file << templateText(source, pieces, options.density);
    if (!file) {
        eng::log::error("fracture_tool: cannot write " + options.out);
        return 1;
    }
    return 0;
}
