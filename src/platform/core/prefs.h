#pragma once
// The key-value preference store: everything the game remembers between runs (progress, coins, guns,
// volumes, the first-run screen size). Values are 32-bit ints, 32-bit floats or strings under text
// keys. Reads and writes work on memory at once; the engine flushes to one file in the user's data
// folder at the end of a frame that changed something, when the game goes to the background and on quit.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class PreferenceStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    // Until `open`, the store lives in memory only and nothing is written.
    PreferenceStore() = default;

    // Replaces the contents with the store kept in `dir` ("" = the user's data folder). A missing
    // file is a fresh install; a damaged one gives an empty store, one warning, and is kept aside
    // as "prefs.bad". Returns false (with a log line) when the folder cannot be made.
    bool open(std::string dir = {});
    const std::string& filePath() const { return path_; }

    bool hasKey(std::string_view key) const;
    // A key that is missing, or holds another type, reads as the caller's default.
    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    void setInt(std::string_view key, int32_t value);
    // Infinity and NaN are refused with a warning; the key keeps what it had.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the file now if anything changed since the last write. False when a write was due and
    // failed, or the store was never opened.
    bool save();
    // The engine's end-of-frame, background and quit flush. After a failed write it waits for the
    // next change before trying again, so a full disk costs one warning per change, not per frame.
    void flushIfDirty();
    bool isDirty() const { return dirty_; }

private:
    void set(std::string_view key, Value value);
    void markChanged();
    void load();

    std::map<std::string, Value, std::less<>> values_;
    std::string path_;
    bool dirty_ = false;
    bool writeFailedSinceChange_ = false;
};

// The user's data folder for the store: SDL's preference path, else under $XDG_DATA_HOME or ~/.local/share.
std::string defaultPreferenceFolder();

// The one store of the process; the engine opens it at start-up.
PreferenceStore& prefs();

}  // namespace eng
