// Seeded random mutations of the sample scenes and templates: every case either loads or logs exactly one
// error line and creates nothing; no case crashes. A fixed number of cases, the same ones every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace {

constexpr int kCases = 2000;
constexpr std::size_t kLargestText = 1 << 16;

// Hand-written scene and template files, in name order so the cases are the same on every machine. Generated
// scenes (the city runs to megabytes) are covered by their own tests and would only make each case slow.
constexpr std::uintmax_t kLargestSample = 256 * 1024;

std::vector<std::string> sampleTexts() {
    std::vector<std::string> names;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(METRO_SOURCE_DIR "/assets/") + folder)) {
            if (entry.path().extension() != ".json" || entry.file_size() > kLargestSample) continue;
            names.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> texts;
    for (const std::string& name : names)
        if (auto text = eng::readAssetText(name)) texts.push_back(*text);
    return texts;
}

// Replaces the value after a random ':' with one of another kind.
void swapValueType(std::string& text, eng::Random& rng) {
    static const char* const kValues[] = {"\"x\"", "0",    "-1e40", "2.5",        "[]",
                                          "{}",    "null", "true",  "[1, \"a\"]", "{\"id\": 3}"};
    const std::size_t colon = text.find(':', static_cast<std::size_t>(rng.range(0, static_cast<int>(text.size()))));
    if (colon == std::string::npos) return;
    std::size_t end = colon + 1;
    int depth = 0;
    while (end < text.size() && (depth > 0 || (text[end] != ',' && text[end] != '}' && text[end] != ']'))) {
        if (text[end] == '[' || text[end] == '{') ++depth;
        if (text[end] == ']' || text[end] == '}') --depth;
        ++end;
    }
    text.replace(colon + 1, end - colon - 1, kValues[rng.range(0, static_cast<int>(std::size(kValues)))]);
}

void mutate(std::string& text, eng::Random& rng) {
    const int size = static_cast<int>(text.size());
    if (size == 0) return;
    const auto at = static_cast<std::size_t>(rng.range(0, size));
    const auto span = static_cast<std::size_t>(rng.range(1, 40));
    switch (rng.range(0, 6)) {
        case 0:
            text[at] = static_cast<char>(text[at] ^ (1 << rng.range(0, 8)));
            break;  // bit flip
        case 1:
            text.resize(at);
            break;  // truncation
        case 2:
            text.erase(at, span);
            break;  // deletion
        case 3:     // duplicated span
            if (text.size() < kLargestText)
                text.insert(static_cast<std::size_t>(rng.range(0, size)), text.substr(at, span));
            break;
        default:
            swapValueType(text, rng);
            break;  // the likeliest: a file that still parses
    }
}

TEST(SceneFuzz, MutatedSampleFilesLoadOrFailWithOneErrorLine) {
    const std::string savedRoot = eng::assetRoot();
    eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
    const std::vector<std::string> samples = sampleTexts();
    ASSERT_GE(samples.size(), 2u);
    eng::Random rng(20240611);
    for (int i = 0; i < kCases; ++i) {
        std::string text = samples[static_cast<std::size_t>(rng.range(0, static_cast<int>(samples.size())))];
        for (int m = rng.range(1, 3); m > 0; --m) mutate(text, rng);
        eng::World world;
        eng::SceneLoader loader(world);
        eng::LogCapture capture;
        if (const auto doc = eng::SceneLoader::parse(text, "scenes/fuzz.json")) {
            loader.instantiate(*doc);
            for (int frame = 0; frame < 2; ++frame) world.tick(1.0 / 60);
        } else {
            ASSERT_EQ(capture.count(eng::LogLevel::Error), 1) << "case " << i << ":\n" << text;
            ASSERT_TRUE(world.objects().empty()) << "case " << i;
        }
    }
    eng::setAssetRoot(savedRoot);
}

}  // namespace
