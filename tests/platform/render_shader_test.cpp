// Every shader of the game is GLSL ES 3.00 and passes the reference compiler; full-screen passes read only
// what the shared full-screen vertex stage writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / program;
        std::error_code ec;
        if (!dir.empty() && fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

// Exit status and output of a command.
std::pair<int, std::string> run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    return {::pclose(pipe), output};
}

std::vector<fs::path> shaderFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(METRO_SOURCE_DIR) / "assets" / "shaders")) {
        const auto ext = entry.path().extension();
        if (ext == ".vert" || ext == ".frag") files.push_back(entry.path());
    }
    return files;
}

TEST(RenderShaders, AllAreGlslEs300AndCompile) {
    const std::string validator = findOnPath("glslangValidator");
    ASSERT_FALSE(validator.empty()) << "glslangValidator is not on PATH (Debian package glslang-tools)";
    const auto files = shaderFiles();
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string firstLine;
        std::getline(in, firstLine);
        // The phones run OpenGL ES 3.0: nothing newer may slip in, though the validator would accept it.
        EXPECT_EQ(firstLine, "#version 300 es") << file;
        const auto [status, output] = run("'" + validator + "' '" + file.string() + "'");
        EXPECT_EQ(status, 0) << file << "\n" << output;
    }
}

// A fragment stage without a vertex stage of its name is a full-screen pass, drawn with fullscreen.vert,
// which writes vUV and nothing else; any other input would fail to link on the device.
TEST(RenderShaders, FullScreenPassesReadOnlyTheFullScreenTexCoord) {
    bool sawCopy = false;
    for (const fs::path& file : shaderFiles()) {
        if (file.extension() != ".frag") continue;
        fs::path vertex = file;
        vertex.replace_extension(".vert");
        if (fs::exists(vertex)) continue;
        sawCopy = sawCopy || file.filename() == "copy.frag";
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("in ", 0) != 0) continue;
            EXPECT_EQ(line, "in vec2 vUV;") << file;
        }
    }
    EXPECT_TRUE(sawCopy);  // the renderer's own plain copy is one
}

}  // namespace
