#pragma once
// The one door to the game's files. Assets (levels, tables, shaders...) are read by a path relative
// to the asset root: a folder next to the binary on desktop, the application package on Android.
// Paths that would leave the asset root are refused, so content can never reach outside it.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The folder asset paths are resolved against. Default: "<binary folder>assets" on desktop and ""
// on Android, where SDL looks the relative path up inside the package.
void setAssetRoot(std::string dir);
const std::string& assetRoot();

// The full path of an asset, or "" (with a log line) when the relative path is absolute or uses "..".
std::string assetPath(std::string_view relativePath);
bool assetExists(std::string_view relativePath);
// The whole asset as bytes; a missing or refused asset logs one warning line naming the path.
std::optional<std::string> readAssetText(std::string_view relativePath);

// A file outside the assets (tools, tests, the preference store). A missing file is not an error
// here (nullopt, nothing logged); a file that exists but cannot be read logs a warning.
std::optional<std::string> readFileText(const std::string& absolutePath);

// Replaces `path` so that a crash at any moment leaves either the old or the new bytes: writes
// path + ".tmp", flushes it to the disk, renames it over `path`, then flushes the folder entry.
// Logs a warning and leaves the old file untouched on failure.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace eng
