// The fracture tool: the committed broken copies are its output, its pieces are closed and together keep
// the prop's volume, and small pieces are dropped with their line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "fracture_mesh_checks.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "weapons/destructible_piece.h"

namespace game {
namespace {

// The tool is looked for beside the game binary, so both have to be built into the same directory.
const std::string kTool = (std::filesystem::path(METRO_GAME_BINARY).parent_path() / "fracture_tool").string();

struct ToolRun {
    std::string text;     // the written template
    std::string printed;  // what the tool printed
};

// Runs the tool on a template of the game's assets, with extra options, writing into `folder`.
ToolRun fracture(const test::TempFolder& folder, const std::string& input, const std::string& options) {
    // The output sits under templates/ because piecesOf loads it as "templates/out.json" with the
    // folder as its asset root.
    const std::string out = folder.file("templates/out.json"), printed = folder.file("printed.txt");
    std::filesystem::create_directories(folder.path() / "templates");
    // The paths are in single quotes so that the shell keeps spaces in them. `options` goes in as
    // it is, so a colour such as '#8A8F96' needs its own quotes, or the shell may take the # as
    // the start of a comment.
    const std::string command = "'" + kTool + "' --assets '" METRO_SOURCE_DIR "/assets' --in " + input + " --out '" +
                                out + "' " + options + " > '" + printed + "'";
    // A failing tool does not stop the test here; a file that could not be read comes back as an
    // empty text.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return {eng::readFileText(out).value_or(""), eng::readFileText(printed).value_or("")};
}

// Counts occurrences of the text, so it equals the number of lines as long as a line holds it
// once.
int linesContaining(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// The pieces of a written broken copy, as meshes.
std::vector<eng::MeshData> piecesOf(const test::TempFolder& folder) {
    eng::registerEngineTypes();  // the pieces' colliders and bodies
    const std::string savedRoot = eng::assetRoot();
    // The asset root is shared by the whole process: it points at the folder just for the load and
    // is put back before anything can return early.
    eng::setAssetRoot(folder.path().string());
    eng::World world;
    eng::SceneLoader loader(world);
    eng::LogCapture log;
    const eng::GameObject* copy = loader.loadTemplate("templates/out.json");
    eng::setAssetRoot(savedRoot);
    // Warnings and errors while loading fail the test, so a template that loads with complaints is
    // not accepted.
    for (const eng::LogLine& line : log.lines())
        if (line.level != eng::LogLevel::Info) ADD_FAILURE() << line.text;
    std::vector<eng::MeshData> pieces;
    if (!copy) return pieces;
    for (const eng::Transform* child : copy->transform().children()) {
        const auto* piece = child->gameObject().getComponent<DestructiblePiece>();
        if (!piece) continue;
        eng::MeshData mesh;
        // Positions and triangles are enough for openEdges and meshVolume, so normals and uvs stay
        // empty. The data is copied, since the world and its pieces are gone when this function
        // returns.
        mesh.positions = piece->vertices;
        for (const PieceSubmesh& part : piece->submeshes) mesh.submeshes.emplace_back(part.triangles.begin(), part.triangles.end());
        pieces.push_back(std::move(mesh));
    }
    return pieces;
}

struct Committed {
    const char* input;
    const char* output;
    const char* options;
};

TEST(FractureTool, CommittedBrokenCopiesAreItsOutput) {
    ASSERT_TRUE(std::filesystem::exists(kTool)) << kTool;
    // The commands in the tool's header comment.
    const Committed committed[] = {
        {"templates/destructible_crate.json", "destructible_crate_fractured.json", "--seed 1"},
        {"templates/destructible_barrel.json", "destructible_barrel_fractured.json", "--seed 2 --inside '#8A8F96'"},
        {"templates/destructible_barrier.json", "destructible_barrier_fractured.json", "--seed 3 --inside '#F2F2F2'"},
    };
    for (const Committed& c : committed) {
        // A new folder for each copy, so output left by the previous one cannot be mistaken for
        // this one's.
        test::TempFolder folder;
        const ToolRun run = fracture(folder, c.input, c.options);
        const auto file = eng::readFileText(std::string(METRO_SOURCE_DIR "/assets/templates/") + c.output);
        ASSERT_TRUE(file.has_value()) << c.output;
        // Compared byte for byte, so a change in the tool's output means writing the committed
        // copies again. EXPECT_TRUE keeps two whole templates out of the failure message.
        EXPECT_TRUE(*file == run.text) << c.output << " is not the tool's output for " << c.input << " " << c.options;
        const std::vector<eng::MeshData> pieces = piecesOf(folder);
        EXPECT_FALSE(pieces.empty()) << c.output;
        for (const eng::MeshData& piece : pieces) EXPECT_EQ(test::openEdges(piece), 0) << c.output;
    }
}

TEST(FractureTool, PiecesAreClosedAndTogetherKeepTheVolume) {
    for (const char* input : {"templates/destructible_crate.json", "templates/destructible_barrel.json"}) {
        test::TempFolder folder;
        // No fractures gives the prop as a single piece, the reference for the volume. It is read
        // before the next run, which writes to the same out.json.
        fracture(folder, input, "--fractures 0");
        const std::vector<eng::MeshData> whole = piecesOf(folder);
        ASSERT_EQ(whole.size(), 1u) << input;
        EXPECT_EQ(test::openEdges(whole[0]), 0) << input;
        // A minimum size of 0 keeps even the smallest pieces; a dropped one would be missing from
        // the sum.
        fracture(folder, input, "--fractures 3 --min-size 0 --seed 5");
        const std::vector<eng::MeshData> pieces = piecesOf(folder);
        ASSERT_GT(pieces.size(), 4u) << input;
        float volume = 0;
        for (const eng::MeshData& piece : pieces) {
            EXPECT_EQ(test::openEdges(piece), 0) << input;
            volume += eng::meshVolume(piece);
        }
        // The tolerance is 1% of the whole, so it scales with the prop.
        EXPECT_NEAR(volume, eng::meshVolume(whole[0]), 0.01f * eng::meshVolume(whole[0])) << input;
    }
}

TEST(FractureTool, SmallPiecesAreDroppedWithTheirLine) {
    test::TempFolder folder;
    const ToolRun all = fracture(folder, "templates/destructible_crate.json", "--min-size 0");
    // Counted before the second run overwrites the file. Both runs differ in the minimum size
    // alone, so the second makes the same pieces and then drops them.
    const std::size_t made = piecesOf(folder).size();
    EXPECT_EQ(linesContaining(all.printed, "Destroyed a small fracture for optimization"), 0);

    const ToolRun none = fracture(folder, "templates/destructible_crate.json", "--min-size 2");
    // One printed line for each dropped piece: with a minimum size of 2 the whole crate goes, so
    // the lines match the pieces made before.
    EXPECT_EQ(linesContaining(none.printed, "Destroyed a small fracture for optimization"), static_cast<int>(made));
    EXPECT_TRUE(piecesOf(folder).empty());
}

}  // namespace
}  // namespace game
