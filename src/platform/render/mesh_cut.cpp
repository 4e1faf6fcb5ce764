#include "platform/render/mesh_cut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace eng {
namespace {

using PointKey = std::array<uint32_t, 3>;

PointKey keyOf(Vec3 p) {
    PointKey key;
    std::memcpy(key.data(), &p, sizeof key);
    return key;
}

bool before(Vec3 a, Vec3 b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

struct Segment {
    Vec3 a, b;
    uint32_t shell;
};

// Builds one half: what lies on the positive side of the plane (points on it included).
class HalfBuilder {
public:
    HalfBuilder(const MeshData& mesh, const Plane& plane) : in_(mesh), plane_(plane) {
        distance_.reserve(mesh.positions.size());
        for (Vec3 p : mesh.positions) distance_.push_back(plane.getDistanceToPoint(p));
        kept_.assign(mesh.positions.size(), kNone);
        out_.submeshes.resize(mesh.submeshes.size());
        findShells();
    }

    MeshData build(int capSubmesh) {
        for (std::size_t s = 0; s < in_.submeshes.size(); ++s) {
            const std::vector<uint32_t>& tris = in_.submeshes[s];
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) cutTriangle(s, tris[t], tris[t + 1], tris[t + 2]);
        }
        closeOutlines(capSubmesh);
        return std::move(out_);
    }

private:
    static constexpr uint32_t kNone = 0xffffffffu;

    bool keeps(uint32_t v) const { return distance_[v] >= 0; }

    uint32_t addVertex(Vec3 p, Vec3 n, Vec2 uv, uint32_t shell) {
        out_.positions.push_back(p);
        out_.normals.push_back(n);
        out_.uvs.push_back(uv);
        out_.shells.push_back(shell);
        return static_cast<uint32_t>(out_.positions.size() - 1);
    }
    Vec3 normalOf(uint32_t v) const { return v < in_.normals.size() ? in_.normals[v] : Vec3{}; }
    Vec2 uvOf(uint32_t v) const { return v < in_.uvs.size() ? in_.uvs[v] : Vec2{}; }

    uint32_t keptVertex(uint32_t v) {
        if (kept_[v] == kNone) kept_[v] = addVertex(in_.positions[v], normalOf(v), uvOf(v), shellOf(v));
        return kept_[v];
    }

    // The point where edge (a, b) meets the plane. The position is computed from the endpoints in a fixed
    // order of their positions, so the copies of an edge on either side of a seam (and in the neighbouring
    // triangle) get bit-identical points and the half stays closed.
    uint32_t cutVertex(uint32_t a, uint32_t b) {
        const std::pair<uint32_t, uint32_t> key{std::min(a, b), std::max(a, b)};
        if (auto it = cuts_.find(key); it != cuts_.end()) return it->second;
        const Vec3 pa = in_.positions[a], pb = in_.positions[b];
        const bool aFirst = before(pa, pb) || (!before(pb, pa) && a < b);
        const uint32_t first = aFirst ? a : b, second = aFirst ? b : a;
        const float t = distance_[first] / (distance_[first] - distance_[second]);
        const Vec3 p = in_.positions[first] + (in_.positions[second] - in_.positions[first]) * t;
        const float ta = aFirst ? t : 1 - t;  // along a -> b, for the attributes
        const Vec3 n = normalize(normalOf(a) + (normalOf(b) - normalOf(a)) * ta);
        const Vec2 uv = uvOf(a) + (uvOf(b) - uvOf(a)) * ta;
        const uint32_t made = addVertex(p, n, uv, shellOf(a));
        cuts_.emplace(key, made);
        return made;
    }

    // Triangles with two corners at one point (a cut through a corner, or an outline point reached twice)
    // have no area and would leave that edge used by three faces: they are left out.
    bool degenerate(uint32_t a, uint32_t b, uint32_t c) const {
        const Vec3 pa = out_.positions[a], pb = out_.positions[b], pc = out_.positions[c];
        return pa == pb || pb == pc || pc == pa;
    }

    void emit(std::size_t submesh, uint32_t a, uint32_t b, uint32_t c) {
        if (degenerate(a, b, c)) return;
        std::vector<uint32_t>& list = out_.submeshes[submesh];
        list.push_back(a);
        list.push_back(b);
        list.push_back(c);
    }

    void cutTriangle(std::size_t submesh, uint32_t a, uint32_t b, uint32_t c) {
        const int count = int(keeps(a)) + int(keeps(b)) + int(keeps(c));
        if (count == 0) return;
        if (count == 3) {
            emit(submesh, keptVertex(a), keptVertex(b), keptVertex(c));
            return;
        }
        // Turn the corners (keeping the winding) so that `a` is the odd one out.
        const bool oddKept = count == 1;
        while (keeps(a) != oddKept || keeps(b) == oddKept || keeps(c) == oddKept) {
            const uint32_t first = a;
            a = b;
            b = c;
            c = first;
        }
        const uint32_t ab = cutVertex(a, b), ca = cutVertex(c, a);
        if (oddKept) {
            emit(submesh, keptVertex(a), ab, ca);
        } else {
            emit(submesh, ab, keptVertex(b), keptVertex(c));
            emit(submesh, ab, keptVertex(c), ca);
        }
        // Directed the way the cut face must run along it: against the kept faces' own edge.
        const Vec3 p = out_.positions[ab], q = out_.positions[ca];
        if (!(p == q)) segments_.push_back(oddKept ? Segment{q, p, shellOf(a)} : Segment{p, q, shellOf(a)});
    }

    // Each shell's cut is one convex outline. Its segments are joined end to end (the points are shared,
    // bit for bit, with the cut faces' edges) and closed with a fan. Where rounding lets the outline touch
    // itself at a point, it is closed as the separate loops it then makes, each turning the right way.
    void closeOutlines(int capSubmesh) {
        std::map<uint32_t, std::vector<Segment>> byShell;
        for (const Segment& segment : segments_) byShell[segment.shell].push_back(segment);
        if (byShell.empty()) return;
        if (static_cast<std::size_t>(capSubmesh) >= out_.submeshes.size()) out_.submeshes.resize(static_cast<std::size_t>(capSubmesh) + 1);
        std::vector<uint32_t>& capList = out_.submeshes[static_cast<std::size_t>(capSubmesh)];
        for (const auto& [shell, segments] : byShell)
            for (const std::vector<Vec3>& loop : joinLoops(segments)) closeOutline(loop, shell, capList);
    }

    // The directed segments as closed chains of points; a chain that ends without closing is dropped.
    static std::vector<std::vector<Vec3>> joinLoops(const std::vector<Segment>& segments) {
        std::multimap<PointKey, std::size_t> byStart;
        for (std::size_t i = 0; i < segments.size(); ++i) byStart.emplace(keyOf(segments[i].a), i);
        std::vector<bool> used(segments.size(), false);
        std::vector<std::vector<Vec3>> loops;
        for (std::size_t first = 0; first < segments.size(); ++first) {
            if (used[first]) continue;
            used[first] = true;
            std::vector<Vec3> loop{segments[first].a};
            Vec3 end = segments[first].b;
            bool closed = true;
            while (!(end == loop.front())) {
                loop.push_back(end);
                std::size_t next = segments.size();
                auto [lo, hi] = byStart.equal_range(keyOf(end));
                for (auto it = lo; it != hi && next == segments.size(); ++it)
                    if (!used[it->second]) next = it->second;
                if (next == segments.size()) {
                    closed = false;
                    break;
                }
                used[next] = true;
                end = segments[next].b;
            }
            if (closed && loop.size() >= 3) loops.push_back(std::move(loop));
        }
        return loops;
    }

    // A fan over the loop; the loop already runs the way the cut face must face (out of this half).
    void closeOutline(const std::vector<Vec3>& outline, uint32_t shell, std::vector<uint32_t>& capList) {
        const Vec3 out = -plane_.normal;
        const Vec3 helper = std::fabs(out.y) < 0.9f ? Vec3::up() : Vec3::right();
        const Vec3 u = normalize(cross(helper, out));
        const Vec3 v = cross(out, u);
        std::vector<uint32_t> ring;
        ring.reserve(outline.size());
        for (Vec3 p : outline) ring.push_back(addVertex(p, out, {dot(p, u), dot(p, v)}, shell));
        for (std::size_t i = 1; i + 1 < ring.size(); ++i)
            if (!degenerate(ring[0], ring[i], ring[i + 1])) capList.insert(capList.end(), {ring[0], ring[i], ring[i + 1]});
    }

    // Shells are the connected parts of the mesh (corners at the same position count as joined), unless
    // the mesh says which they are.
    void findShells() {
        if (in_.shells.size() == in_.positions.size()) {
            shell_ = in_.shells;
            known_ = true;
            return;
        }
        shell_.resize(in_.positions.size());
        for (uint32_t i = 0; i < shell_.size(); ++i) shell_[i] = i;
        std::map<PointKey, uint32_t> firstAt;
        for (uint32_t i = 0; i < in_.positions.size(); ++i) {
            auto [it, added] = firstAt.emplace(keyOf(in_.positions[i]), i);
            if (!added) join(i, it->second);
        }
        for (const std::vector<uint32_t>& tris : in_.submeshes)
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                join(tris[t], tris[t + 1]);
                join(tris[t], tris[t + 2]);
            }
    }
    uint32_t shellOf(uint32_t v) {
        if (known_) return shell_[v];
        while (shell_[v] != v) v = shell_[v] = shell_[shell_[v]];
        return v;
    }
    void join(uint32_t a, uint32_t b) {
        a = shellOf(a);
        b = shellOf(b);
        if (a != b) shell_[std::max(a, b)] = std::min(a, b);
    }

    const MeshData& in_;
    Plane plane_;
    std::vector<float> distance_;
    std::vector<uint32_t> kept_;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> cuts_;
    std::vector<Segment> segments_;
    std::vector<uint32_t> shell_;  // the input's shells, or union-find parents while they are found
    bool known_ = false;
    MeshData out_;
};

}  // namespace

MeshHalves cutMesh(const MeshData& mesh, const Plane& plane, int capSubmesh) {
    Plane flipped = plane;
    flipped.flip();
    return {HalfBuilder(mesh, plane).build(capSubmesh), HalfBuilder(mesh, flipped).build(capSubmesh)};
}

float meshVolume(const MeshData& mesh) {
    double sum = 0;
    for (const std::vector<uint32_t>& tris : mesh.submeshes) {
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const Vec3 a = mesh.positions[tris[t]], b = mesh.positions[tris[t + 1]], c = mesh.positions[tris[t + 2]];
            sum += static_cast<double>(dot(a, cross(b, c)));
        }
    }
    return static_cast<float>(sum / 6.0);
}

Bounds meshBounds(const MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    Vec3 lo = mesh.positions.front(), hi = lo;
    for (Vec3 p : mesh.positions) {
        lo = min(lo, p);
        hi = max(hi, p);
    }
    return Bounds::fromMinMax(lo, hi);
}

bool meshEmpty(const MeshData& mesh) {
    for (const std::vector<uint32_t>& tris : mesh.submeshes)
        if (!tris.empty()) return false;
    return true;
}

}  // namespace eng
