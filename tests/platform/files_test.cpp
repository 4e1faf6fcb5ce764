/*
 * Checks how asset paths resolve against a settable root, and how files are read and atomically
 * replaced in a real folder on disk. The fixture points the shared root at a temporary folder
 * before a test and puts the earlier root back afterwards. The tests look at the captured log as
 * well as the results, because a refusal or failed write must be reported while a success must
 * stay silent.
 */
#include "platform/core/files.h"

#include "platform/core/log.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Files : public testing::Test {
protected:
    void SetUp() override { eng::setAssetRoot(folder.path().string()); }
    void TearDown() override { eng::setAssetRoot(savedRoot); }

    // Initialised at construction, before SetUp() changes the root, so it holds the value
    // TearDown() has to restore.
    std::string savedRoot = eng::assetRoot();
    test::TempFolder folder;
    eng::LogCapture capture;
};

TEST_F(Files, PathsLeavingTheAssetRootAreRefusedWithALine) {
    const char* refused[] = {"/etc/passwd", "\\windows\\system.ini", "C:/data.txt", "..", "../secret.txt",
                             "levels/../../secret.txt", "levels\\..\\..\\secret.txt", "levels/..", ""};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        capture.clear();
        EXPECT_EQ(eng::assetPath(path), "");
        EXPECT_FALSE(eng::assetExists(path));
        EXPECT_FALSE(eng::readAssetText(path).has_value());
        // One line from each of the three calls above; clearing the capture per path keeps the
        // count at 3.
        EXPECT_EQ(capture.countContaining("Refused asset path"), 3);
    }
}

TEST_F(Files, RelativePathsResolveUnderTheRoot) {
    // Two dots are refused only as a whole path segment, not inside a name such as "a..b".
    const char* accepted[] = {"levels/city.json", "a..b/c", ".hidden", "shaders/lut..frag"};
    for (const char* path : accepted) {
        SCOPED_TRACE(path);
        EXPECT_EQ(eng::assetPath(path), folder.file(path));
    }
    // A trailing slash on the root must not end up doubled in the result.
    eng::setAssetRoot(folder.path().string() + "/");
    EXPECT_EQ(eng::assetPath("x.txt"), folder.file("x.txt"));
    eng::setAssetRoot("");  // the Android package: SDL gets the relative path itself
    EXPECT_EQ(eng::assetPath("levels/city.json"), "levels/city.json");
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(Files, ReadsAssetBytesExactly) {
    // The explicit length is needed because a plain literal would end at the \0.
    const std::string bytes("line one\r\nbinary \0\xff tail", 23);
    std::filesystem::create_directories(folder.path() / "tables");
    folder.write("tables/data.bin", bytes);
    EXPECT_TRUE(eng::assetExists("tables/data.bin"));
    EXPECT_EQ(eng::readAssetText("tables/data.bin"), bytes);
    folder.write("empty.txt", "");
    // An empty file gives an engaged optional holding "", unlike a missing one, which gives no
    // value.
    EXPECT_EQ(eng::readAssetText("empty.txt"), "");
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(Files, MissingAssetLogsOneWarningNamingIt) {
    EXPECT_FALSE(eng::assetExists("sounds/missing.wav"));
    EXPECT_FALSE(eng::readAssetText("sounds/missing.wav").has_value());
    // The single line comes from the read; assetExists() answers false without logging.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, eng::LogLevel::Warning);
    EXPECT_NE(capture.lines()[0].text.find("sounds/missing.wav"), std::string::npos);
}

TEST_F(Files, ReadFileTextIsQuietForAMissingFile) {
    EXPECT_FALSE(eng::readFileText(folder.file("nothing.txt")).has_value());
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(Files, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    const std::string path = folder.file("state.txt");
    ASSERT_TRUE(eng::writeFileAtomically(path, "old"));
    ASSERT_TRUE(eng::writeFileAtomically(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(eng::readFileText(path), std::string("new\0bytes", 9));
    EXPECT_FALSE(folder.has("state.txt.tmp"));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(Files, FailedAtomicWriteKeepsTheOldFile) {
    const std::string path = folder.file("state.txt");
    ASSERT_TRUE(eng::writeFileAtomically(path, "old"));
    std::filesystem::create_directory(path + ".tmp");  // the temporary file cannot be created
    EXPECT_FALSE(eng::writeFileAtomically(path, "new"));
    EXPECT_EQ(eng::readFileText(path), "old");
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 1);

    // Missing parent folders are not created, and the warning count, never cleared here, goes from
    // 1 to 2.
    EXPECT_FALSE(eng::writeFileAtomically(folder.file("no/such/folder/state.txt"), "new"));
    EXPECT_FALSE(folder.has("no"));
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 2);
}

}  // namespace
