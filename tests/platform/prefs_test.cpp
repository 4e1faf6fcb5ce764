/*
 * Checks that a preference store's values survive a save and a reopen, and that a damaged file
 * costs the stored values but not the damaged bytes. Each test gets its own temporary folder and
 * log capture from the fixture. The usual path is to open a store there, set values, save, then
 * open a second store on the same folder and compare. Other tests put raw bytes in the folder
 * first, so that opening has to deal with empty, unfinished or damaged files. The parameterized
 * suite runs one such scenario over a table of damages, starting from a file the store itself
 * wrote.
 */
#include "platform/core/prefs.h"

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>

namespace {

// Must match the name the store uses inside its folder, because tests read and overwrite this file
// directly.
constexpr const char* kFile = "prefs.txt";
// Holds the exact bytes of a rejected file; an empty or an unfinished file must not produce it.
constexpr const char* kBackup = "prefs.bad";

// Lets floats be compared by stored bits, since == treats 0.0f and -0.0f as equal although their
// bits are 0x00000000 and 0x80000000.
uint32_t bitsOf(float f) { return std::bit_cast<uint32_t>(f); }

class Prefs : public testing::Test {
protected:
    // Every call loads the folder again into an independent store, so changes another store has
    // not saved stay invisible here. The check is EXPECT because gtest's ASSERT macros need a
    // function that returns void.
    eng::PreferenceStore openStore() {
        eng::PreferenceStore store;
        EXPECT_TRUE(store.open(folder.path().string()));
        return store;
    }
    // A store file as the game writes it, with an int, a float and a string in it.
    std::string goodFileBytes() {
        auto store = openStore();
        // The damage table searches the bytes for "250" and for the coins line, so changing this
        // key or value means changing those entries too.
        store.setInt("coins", 250);
        store.setFloat("MusicVolume", 0.3f);
        store.setString("name", "Officer");
        EXPECT_TRUE(store.save());
        return eng::readFileText(folder.file(kFile)).value_or("");
    }

    test::TempFolder folder;
    eng::LogCapture capture;
};

TEST_F(Prefs, ValuesReadBackExactlyInAFreshStore) {
    const std::pair<const char*, int32_t> ints[] = {
        {"CompletedLevel", 11}, {"coins", -20}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"zero", 0}};
    // Negative zero and the denormals would be lost by rounded decimal text or by flushing tiny
    // values to zero, hence the bitwise comparison below.
    const std::pair<const char*, float> floats[] = {{"MusicVolume", 0.3f},
                                                    {"negativeZero", -0.0f},
                                                    {"denormal", std::numeric_limits<float>::denorm_min()},
                                                    {"negativeDenormal", -1.5e-42f},
                                                    {"largest", FLT_MAX},
                                                    {"lowest", -FLT_MAX},
                                                    {"smallestNormal", FLT_MIN}};
    // Tabs separate fields and newlines end lines in the file, so both must be escaped in keys as
    // well as values. The path checks that a real backslash followed by t does not come back as a
    // tab. The explicit length 3 keeps the bytes after the embedded NUL, where a plain literal
    // would stop at "a".
    const std::pair<std::string, std::string> strings[] = {{"tabs", "a\tb\t"},
                                                           {"lines", "one\ntwo\r\n"},
                                                           {"backslashes", "C:\\path\\t\\n\\"},
                                                           {"unicode", "Polizei \xE2\x98\x85 \xF0\x9F\x9A\x93"},
                                                           {"nul", std::string("a\0b", 3)},
                                                           {"empty", ""},
                                                           {"key\twith\ntab\\s \xC3\xA9", "value"},
                                                           {"", "empty key"}};
    {
        // The writing store goes out of scope before the next one opens, so the values checked
        // below come from the file.
        auto store = openStore();
        for (const auto& [key, value] : ints) store.setInt(key, value);
        for (const auto& [key, value] : floats) store.setFloat(key, value);
        for (const auto& [key, value] : strings) store.setString(key, value);
        ASSERT_TRUE(store.save());
    }
    const auto store = openStore();
    // The defaults 7, 7.0f and "default" match no stored value, so a lost key cannot pass by
    // accident.
    for (const auto& [key, value] : ints) EXPECT_EQ(store.getInt(key, 7), value) << key;
    for (const auto& [key, value] : floats) EXPECT_EQ(bitsOf(store.getFloat(key, 7.0f)), bitsOf(value)) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(store.getString(key, "default"), value) << key;
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(Prefs, WritesAreReadAtOnceAndDeletesPersist) {
    auto store = openStore();
    store.setInt("coins", 10);
    EXPECT_EQ(store.getInt("coins"), 10);
    store.setInt("coins", 30);
    store.setInt("Lifes", 3);
    store.setFloat("SoundVolume", 0.7f);
    store.deleteKey("Lifes");
    EXPECT_FALSE(store.hasKey("Lifes"));
    ASSERT_TRUE(store.save());

    // The first store is still alive here, so opening must not depend on being the only user of
    // the folder.
    auto reopened = openStore();
    EXPECT_EQ(reopened.getInt("coins"), 30);
    EXPECT_FALSE(reopened.hasKey("Lifes"));
    reopened.deleteAll();
    ASSERT_TRUE(reopened.save());
    EXPECT_FALSE(openStore().hasKey("coins"));
}

// A value is never converted between types: even the string "5" read as an int gives the default,
// which is 0 when the caller passes none. hasKey, in contrast, ignores the type.
TEST_F(Prefs, ReadingUnderAnotherTypeGivesTheCallersDefault) {
    eng::PreferenceStore store;  // memory only: no folder needed
    store.setInt("asInt", 5);
    store.setFloat("asFloat", 0.5f);
    store.setString("asString", "5");
    EXPECT_FLOAT_EQ(store.getFloat("asInt", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("asInt", "d"), "d");
    EXPECT_EQ(store.getInt("asFloat", -1), -1);
    EXPECT_EQ(store.getString("asFloat", "d"), "d");
    EXPECT_EQ(store.getInt("asString"), 0);
    EXPECT_FLOAT_EQ(store.getFloat("asString", 1.5f), 1.5f);
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_TRUE(store.hasKey("asInt") && store.hasKey("asFloat") && store.hasKey("asString"));

    store.setFloat("asInt", 1.0f);  // a write under another type replaces the value
    EXPECT_EQ(store.getInt("asInt", -1), -1);
    EXPECT_FLOAT_EQ(store.getFloat("asInt"), 1.0f);
}

TEST_F(Prefs, NonFiniteFloatsAreRefusedWithAWarning) {
    auto store = openStore();
    store.setFloat("MusicVolume", 0.3f);
    // Saving leaves the store clean, so the later isDirty check proves that the refused writes
    // changed nothing.
    ASSERT_TRUE(store.save());
    const float refused[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    for (const float value : refused) {
        capture.clear();
        store.setFloat("MusicVolume", value);
        store.setFloat("fresh", value);
        // One warning for the existing key and one for the new key; the capture is cleared on each
        // pass, so counts do not add up across values.
        EXPECT_EQ(capture.count(eng::LogLevel::Warning), 2) << value;
        EXPECT_FLOAT_EQ(store.getFloat("MusicVolume"), 0.3f);
        EXPECT_FALSE(store.hasKey("fresh"));
        EXPECT_FALSE(store.isDirty());
    }
}

// After a save, setting an equal value or deleting an absent key must leave the store clean, which
// spares a needless file write.
TEST_F(Prefs, OnlyARealChangeNeedsAWrite) {
    auto store = openStore();
    store.setFloat("volume", 0.0f);
    store.setString("name", "a");
    ASSERT_TRUE(store.save());
    store.setFloat("volume", 0.0f);
    store.setString("name", "a");
    store.deleteKey("missing");
    EXPECT_FALSE(store.isDirty());
    store.setFloat("volume", -0.0f);  // equal under ==, but a different stored value
    EXPECT_TRUE(store.isDirty());
}

// Zero bytes count as no preferences yet, not as damage. A file holding a single newline is
// already treated as damaged, as the OnlyNewline case shows.
TEST_F(Prefs, EmptyFileIsAnEmptyStoreWithoutWarning) {
    folder.write(kFile, "");
    const auto store = openStore();
    EXPECT_FALSE(store.hasKey("coins"));
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(folder.has(kBackup));
}

TEST_F(Prefs, UnfinishedWriteIsIgnoredAndRemoved) {
    const std::string good = goodFileBytes();
    // The leftover says 99 and has no checksum line, while the real file says 250; the real file
    // must win and stay byte for byte the same.
    folder.write(std::string(kFile) + ".tmp", "MetroPrefs\t1\ni\tcoins\t99");
    EXPECT_EQ(openStore().getInt("coins"), 250);
    EXPECT_FALSE(folder.has(std::string(kFile) + ".tmp"));
    EXPECT_EQ(eng::readFileText(folder.file(kFile)), good);

    std::filesystem::remove(folder.file(kFile));
    // Even a complete, valid temporary file is discarded instead of being adopted, so coins stays
    // absent.
    folder.write(std::string(kFile) + ".tmp", good);  // interrupted before the first file ever existed
    EXPECT_FALSE(openStore().hasKey("coins"));
    EXPECT_FALSE(folder.has(std::string(kFile) + ".tmp"));
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 0);
}

TEST_F(Prefs, FailedWriteRetriesOnTheNextChangeNotEveryFrame) {
    auto store = openStore();
    // Without its folder the write must fail. The first flush warns and the second stays silent,
    // yet the store remains dirty because the value is still not on disk.
    std::filesystem::remove_all(folder.path());  // the data folder vanished under the game
    store.setInt("coins", 1);
    store.flushIfDirty();
    store.flushIfDirty();
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(store.isDirty());

    std::filesystem::create_directories(folder.path());
    // The value must differ from 1, since only a real change makes the next flush try again.
    store.setInt("coins", 2);
    store.flushIfDirty();
    EXPECT_FALSE(store.isDirty());
    EXPECT_EQ(openStore().getInt("coins"), 2);
}

// Fills in the checksum line the way the store writes it, so a test can hand the reader a file
// whose damage lies in the lines themselves.
std::string withChecksum(const std::string& body) {
    // This is 64-bit FNV-1a over every byte of the body, newlines included, relying on unsigned
    // wraparound. Reading the bytes as unsigned char matters: a signed byte of 0x80 or above would
    // be sign-extended and disturb the upper bits of the hash.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : body) hash = (hash ^ c) * 0x100000001b3ull;
    // Sixteen zero-padded hex digits plus the terminating NUL.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return body + "sum\t" + digits + "\n";
}

struct Damage {
    // Becomes part of the gtest test name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    std::function<std::string(const std::string& good)> apply;
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Prefs already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedPrefs : public Prefs, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedPrefs, GiveDefaultsOneWarningAndABackupOfTheBadBytes) {
    const std::string bad = GetParam().apply(goodFileBytes());
    folder.write(kFile, bad);
    // Drops anything logged while the good file was made, so that the counts below belong to this
    // one open.
    capture.clear();

    auto store = openStore();
    // The whole file is rejected, not just the bad line: in DuplicateKey the first coins line is
    // well formed, yet no value survives.
    EXPECT_FALSE(store.hasKey("coins"));
    EXPECT_FLOAT_EQ(store.getFloat("MusicVolume", 0.3f), 0.3f);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 1);
    EXPECT_EQ(eng::readFileText(folder.file(kBackup)), bad);

    store.setInt("coins", 5);  // the next save must not touch the backup
    ASSERT_TRUE(store.save());
    EXPECT_EQ(eng::readFileText(folder.file(kBackup)), bad);
    EXPECT_EQ(openStore().getInt("coins"), 5);
}

// The entries up to HeaderOnly lack a matching checksum line. From UnknownVersion on, the checksum
// is correct, so the rejection has to come from reading the lines themselves. LineDropped erases
// 12 bytes, exactly "i", tab, "coins", tab, "250" and the newline. IntTooLarge is INT32_MAX + 1,
// and FloatShort has four hex digits where a float's bits need eight.
const Damage kDamages[] = {
    {"LastByteCut", [](const std::string& g) { return g.substr(0, g.size() - 1); }},
    {"ChecksumLineCut", [](const std::string& g) { return g.substr(0, g.rfind("sum\t")); }},
    {"HalfCut", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
    {"ValueChanged", [](const std::string& g) { std::string d = g; d[d.find("250")] = '9'; return d; }},
    {"LineDropped", [](const std::string& g) { std::string d = g; d.erase(d.find("i\tcoins"), 12); return d; }},
    {"Garbage", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n", 8); }},
    {"OnlyNewline", [](const std::string&) { return std::string("\n"); }},
    {"HeaderOnly", [](const std::string&) { return std::string("MetroPrefs\t1\n"); }},
    {"UnknownVersion", [](const std::string&) { return withChecksum("MetroPrefs\t2\ni\tcoins\t1\n"); }},
    {"UnknownType", [](const std::string&) { return withChecksum("MetroPrefs\t1\nx\tcoins\t1\n"); }},
    {"IntTooLarge", [](const std::string&) { return withChecksum("MetroPrefs\t1\ni\tcoins\t2147483648\n"); }},
    {"IntWithTail", [](const std::string&) { return withChecksum("MetroPrefs\t1\ni\tcoins\t12abc\n"); }},
    {"FloatInfinite", [](const std::string&) { return withChecksum("MetroPrefs\t1\nf\tcoins\t7f800000\n"); }},
    {"FloatShort", [](const std::string&) { return withChecksum("MetroPrefs\t1\nf\tcoins\t3f80\n"); }},
    {"BadEscape", [](const std::string&) { return withChecksum("MetroPrefs\t1\ns\tcoins\tx\\q\n"); }},
    {"DuplicateKey", [](const std::string&) { return withChecksum("MetroPrefs\t1\ni\tcoins\t1\ni\tcoins\t2\n"); }},
    {"MissingValue", [](const std::string&) { return withChecksum("MetroPrefs\t1\ni\tcoins\n"); }},
};
INSTANTIATE_TEST_SUITE_P(Damage, DamagedPrefs, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
