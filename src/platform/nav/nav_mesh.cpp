/*
 * Turns a baked mesh into bytes and back, and counts what it holds. toBytes writes a fixed header
 * followed by the tiles in use, and fromBytes reads the same fields in the same order, while
 * sourceHashOf reads just the start, so the three must change together. The Detour mesh is null
 * when there was nothing to bake or load, and the counts and the writer allow for that.
 */
#include "platform/nav/nav_mesh.h"

#include <cstdint>
#include <cstring>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/nav/nav_detour.h"

namespace eng {

namespace detail {

bool finiteNavInput(const Vec3& point, std::string_view what) {
    if (isFinite(point)) return true;
    log::warning("Navigation: " + std::string(what) + " got a position that is not a finite number; ignored");
    return false;
}

}  // namespace detail

namespace {

// Asset layout (native byte order, as every target is little-endian):
// magic, version, source hash, settings, Detour mesh parameters, tile count, then each tile as size +
// Detour tile data.
constexpr uint32_t kMagic = 0x564E414Du;  // "MANV"
// Settings and Detour parameters are stored as raw structs, so a change to their layout changes
// the format and needs a new number here.
constexpr uint32_t kVersion = 2;

// Copies the object's memory as it is, so T must be plain data without pointers.
template <class T>
void append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

struct Reader {
    std::string_view bytes;
    size_t at = 0;
    template <class T>
    bool read(T& value) {
        // `at` never passes the end, so the subtraction cannot wrap. A failed read leaves both the
        // value and the position alone.
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

std::optional<NavMesh> refuse(std::string_view why) {
    log::warning("Navigation: the mesh asset is unreadable (" + std::string(why) + "); no mesh loaded");
    return std::nullopt;
}

}  // namespace

// These members are defined here because unique_ptr needs the complete NavMeshData to destroy it.
// A moved-from mesh has no data and may only be assigned to or destroyed.
NavMesh::NavMesh() : data_(std::make_unique<detail::NavMeshData>()) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

const NavBuildSettings& NavMesh::settings() const { return data_->settings; }
uint64_t NavMesh::sourceHash() const { return data_->sourceHash; }
void NavMesh::setSourceHash(uint64_t hash) { data_->sourceHash = hash; }

int NavMesh::tileCount() const {
    const dtNavMesh* mesh = data_->mesh.get();
    if (!mesh) return 0;
    int count = 0;
    // Goes over slots, not tiles: unused ones have no header. A 100 tile grid has 128 slots.
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header) ++count;
    return count;
}

int NavMesh::polygonCount() const {
    const dtNavMesh* mesh = data_->mesh.get();
    if (!mesh) return 0;
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

std::string NavMesh::toBytes() const {
    std::string out;
    append(out, kMagic);
    append(out, kVersion);
    append(out, data_->sourceHash);
    append(out, data_->settings);
    const dtNavMesh* mesh = data_->mesh.get();
    // Without a mesh, zeroed parameters are still written so that the header keeps its size.
    dtNavMeshParams params{};
    if (mesh) params = *mesh->getParams();
    append(out, params);
    // Must equal the number of tiles written below; both skip slots without a header.
    const auto tileCount32 = static_cast<uint32_t>(tileCount());
    append(out, tileCount32);
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile || !tile->header) continue;
        append(out, static_cast<uint32_t>(tile->dataSize));
        out.append(reinterpret_cast<const char*>(tile->data), static_cast<size_t>(tile->dataSize));
    }
    return out;
}

std::optional<NavMesh> NavMesh::fromBytes(std::string_view bytes) {
    Reader in{bytes};
    uint32_t magic = 0, version = 0, tiles = 0;
    NavMesh result;
    dtNavMeshParams params{};
    if (!in.read(magic) || magic != kMagic) return refuse("not a navigation mesh");
    if (!in.read(version) || version != kVersion) return refuse("unknown version");
    if (!in.read(result.data_->sourceHash) || !in.read(result.data_->settings) || !in.read(params) || !in.read(tiles))
        return refuse("truncated");
    // No tiles means no Detour mesh, and the stored parameters go unused.
    if (tiles == 0) return result;
    result.data_->mesh.reset(dtAllocNavMesh());
    if (!result.data_->mesh || dtStatusFailed(result.data_->mesh->init(&params))) return refuse("bad parameters");
    for (uint32_t t = 0; t < tiles; ++t) {
        uint32_t size = 0;
        // The size is checked against the bytes left before anything is allocated or copied.
        if (!in.read(size) || size == 0 || bytes.size() - in.at < size) return refuse("truncated tile");
        auto* tileData = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        std::memcpy(tileData, bytes.data() + in.at, size);
        in.at += size;
        // The mesh frees the copy once the tile is added; until then it is ours. Refusing also
        // drops the tiles loaded so far.
        if (dtStatusFailed(result.data_->mesh->addTile(tileData, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(tileData);
            return refuse("bad tile");
        }
    }
    return result;
}

std::optional<uint64_t> NavMesh::sourceHashOf(std::string_view bytes) {
    Reader in{bytes};
    uint32_t magic = 0, version = 0;
    uint64_t hash = 0;
    if (!in.read(magic) || magic != kMagic || !in.read(version) || version != kVersion || !in.read(hash))
        return std::nullopt;
    return hash;
}

std::optional<NavMesh> NavMesh::loadAsset(std::string_view relativePath) {
    const std::optional<std::string> bytes = readAssetText(relativePath);
    if (!bytes) return std::nullopt;  // the file layer has logged the missing asset
    return fromBytes(*bytes);
}

}  // namespace eng
