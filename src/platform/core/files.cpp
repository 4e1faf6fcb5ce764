/*
 * Turns asset names into paths below one root and reads files whole, and replaces files outside
 * the assets through a temporary copy. The asset functions go through resolveAsset, which refuses
 * unsuitable names before anything is opened and then joins the name to the root, which is chosen
 * on first use unless setAssetRoot came earlier. Failures come back as nullopt, false or an empty
 * string.
 */
#include "platform/core/files.h"

#include "platform/core/log.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace eng {
namespace {

std::string defaultAssetRoot() {
#if defined(__ANDROID__)
    return {};
#else
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    // SDL's base path already ends in a separator, so the folder name is appended directly.
    // Without a base path the root is relative to the working directory.
    return base ? std::string(base.get()) + "assets" : std::string("assets");
#endif
}

// The optional tells a root that was not chosen yet from one that is deliberately empty, as on
// Android.
std::optional<std::string>& assetRootSlot() {
    static std::optional<std::string> root;
    return root;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Accepts only paths that stay inside the asset root: relative, no ".." step, no NUL byte.
bool staysInsideRoot(std::string_view path) {
    if (path.empty() || isSeparator(path.front())) return false;
    if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter ("C:...")
    if (path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // Compares whole steps, so "a/../b" is refused at its second step while "a..b" passes. The <=
    // lets a final empty step, as in "a/", end the loop normally.
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> resolveAsset(std::string_view relativePath) {
    if (!staysInsideRoot(relativePath)) {
        log::warning("Refused asset path outside the asset root: \"" + std::string(relativePath) + "\"");
        return std::nullopt;
    }
    const std::string& root = assetRoot();
    if (root.empty()) return std::string(relativePath);
    return root + (isSeparator(root.back()) ? "" : "/") + std::string(relativePath);
}

std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> openForReading(const std::string& path) {
    return {SDL_RWFromFile(path.c_str(), "rb"), &SDL_RWclose};
}

// Reads to the end; nullopt when fewer bytes arrive than the stream's announced size.
std::optional<std::string> readAll(SDL_RWops& stream) {
    const Sint64 size = SDL_RWsize(&stream);
    constexpr Sint64 kLargestReserve = Sint64{1} << 30;
    std::string bytes;
    // The size is only a hint for the allocation; the loop below reads until the stream gives
    // nothing more.
    if (size > 0 && size < kLargestReserve) bytes.reserve(static_cast<size_t>(size));
    char chunk[1 << 16];
    for (;;) {
        const size_t got = SDL_RWread(&stream, chunk, 1, sizeof chunk);
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    // A negative size means the stream does not know its length, so there is nothing to compare
    // with.
    if (size >= 0 && static_cast<Sint64>(bytes.size()) != size) return std::nullopt;
    return bytes;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal interrupted the call before any byte was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked; the rest goes out in the next round.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "/a" gives "/", "/a/b" gives "/a", and a bare name gives "." above.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable. Best effort: some file systems cannot sync a folder, and the
// new bytes are already safe on the disk by then.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void setAssetRoot(std::string dir) { assetRootSlot() = std::move(dir); }

const std::string& assetRoot() {
    auto& root = assetRootSlot();
    if (!root) root = defaultAssetRoot();
    return *root;
}

std::string assetPath(std::string_view relativePath) { return resolveAsset(relativePath).value_or(""); }

bool assetExists(std::string_view relativePath) {
    const auto path = resolveAsset(relativePath);
    return path && openForReading(*path) != nullptr;
}

std::optional<std::string> readAssetText(std::string_view relativePath) {
    const auto path = resolveAsset(relativePath);
    if (!path) return std::nullopt;
    auto stream = openForReading(*path);
    if (!stream) {
        log::warning("Asset not found: " + *path);
        return std::nullopt;
    }
    auto bytes = readAll(*stream);
    if (!bytes) log::warning("Could not read asset: " + *path);
    return bytes;
}

std::optional<std::string> readFileText(const std::string& absolutePath) {
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(absolutePath.c_str(), "rb"), &std::fclose);
    if (!file) {
        // errno must be read before another call can change it.
        if (errno != ENOENT) log::warning("Could not open " + absolutePath + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string bytes;
    char chunk[1 << 16];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
    if (std::ferror(file.get())) {
        log::warning("Could not read " + absolutePath);
        return std::nullopt;
    }
    return bytes;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".tmp";
    const auto fail = [&](const char* step) {
        // The message is built before unlink, which may overwrite errno.
        log::warning("Could not write " + path + " (" + step + "): " + std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    // The bytes must reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete contents.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        // Saves the cause of the failure, because close may set errno itself.
        const int writeError = errno;
        ::close(fd);
        errno = writeError;
        return fail("write");
    }
    if (::close(fd) != 0) return fail("close");
    // The temporary file sits in the same folder, so the rename stays within one directory and
    // swaps the name in a single step.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("rename");
    syncFolder(folderOf(path));
    return true;
}

}  // namespace eng
