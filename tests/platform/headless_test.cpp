/*
 * Checks running the game without a window, from its parts up to the whole program. Command line
 * arguments become options or an error, and script text becomes events sorted by frame. A replay
 * hands these events to the input state, the UI tap handler and the trace writer before each frame
 * begins, and the trace writer turns the world into one JSON line. The last group starts the built
 * binary through the shell and judges it by exit status, standard error and the trace files it
 * leaves in a temporary folder. The tap handler is shared by the whole process, so the test that
 * sets it also clears it.
 */
#include "platform/app/demo_walker.h"
#include "platform/app/engine_types.h"
#include "platform/app/options.h"
#include "platform/app/script.h"
#include "platform/app/trace_writer.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --- Options -------------------------------------------------------------------

eng::OptionsResult parse(std::vector<std::string_view> args) { return eng::parseOptions(args); }

TEST(Options, ReadEveryOptionAndKeepDefaultsForTheRest) {
    // The result is a variant, so std::get throws and fails the test if the empty command line
    // were taken as an error or a help request.
    const auto defaults = std::get<eng::AppOptions>(parse({}));
    EXPECT_EQ(defaults.scene, "0");
    EXPECT_EQ(defaults.frames, 600);
    EXPECT_EQ(defaults.dt, 1.0 / 60.0);
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
    EXPECT_EQ(defaults.seed, 1u);
    // prefsDir is tested as a condition here: it must be unset, which is different from being set
    // to some default folder.
    EXPECT_FALSE(defaults.headless || defaults.prefsDir || defaults.touch);

    // The values differ from the defaults, so an option that is read but not stored shows up. The
    // seed is 2^64 - 1, the largest 64-bit value, which a signed or floating point reading would
    // not keep.
    const auto o = std::get<eng::AppOptions>(parse({"--headless", "--scene", "LoadingScene", "--frames", "5", "--dt",
                                                    "0.02", "--size", "640x360", "--seed", "18446744073709551615",
                                                    "--prefs", "/tmp/p", "--script", "in.jsonl", "--trace", "out.jsonl",
                                                    "--trace-fields", "#Player:position", "--screenshot", "3:a.png",
                                                    "--screenshot", "9:b.png", "--touch"}));
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.touch);
    EXPECT_EQ(o.scene, "LoadingScene");
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.dt, 0.02);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_EQ(o.prefsDir, "/tmp/p");
    EXPECT_EQ(o.scriptPath, "in.jsonl");
    EXPECT_EQ(o.tracePath, "out.jsonl");
    EXPECT_EQ(o.traceFields, "#Player:position");
    // Repeating --screenshot adds to the list in command line order instead of replacing the
    // earlier request.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].frame, 9);
    EXPECT_EQ(o.screenshots[1].path, "b.png");
    // Help is an outcome of its own, neither options nor an error, and it wins even after a valid
    // option.
    EXPECT_TRUE(std::holds_alternative<eng::HelpRequested>(parse({"--frames", "3", "--help"})));
}

// The views point at string literals, which live as long as the program, so the rows can be copied
// freely.
struct BadOptions {
    std::vector<std::string_view> args;
    const char* message;
};
void PrintTo(const BadOptions& c, std::ostream* os) {
    for (auto a : c.args) *os << a << ' ';
}

class OptionErrors : public testing::TestWithParam<BadOptions> {};

// The whole message is compared, not a part of it, so any change of wording in the parser has to
// be made in the table too.
TEST_P(OptionErrors, NameTheProblem) {
    const auto result = parse(GetParam().args);
    // Stops here on a wrong outcome, since the std::get below would throw.
    ASSERT_TRUE(std::holds_alternative<eng::OptionsError>(result));
    EXPECT_EQ(std::get<eng::OptionsError>(result).message, GetParam().message);
}

// Numbers must use up the whole text: "12x" is refused, not read as 12. "inf" is refused although
// number parsers commonly accept it, and "0x720" is a width of 0, not a hexadecimal number. In a
// trace selection a trailing comma counts as an empty field, and naming a target twice is an
// error, not a merge.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionErrors,
    testing::Values(
        BadOptions{{"--fast"}, "unknown option \"--fast\""},
        BadOptions{{"--frames"}, "--frames needs a value"},
        BadOptions{{"--frames", "0"}, "--frames needs a whole number of 1 or more, not \"0\""},
        BadOptions{{"--frames", "12x"}, "--frames needs a whole number of 1 or more, not \"12x\""},
        BadOptions{{"--dt", "-0.1"}, "--dt needs a number of seconds above 0, not \"-0.1\""},
        BadOptions{{"--dt", "inf"}, "--dt needs a number of seconds above 0, not \"inf\""},
        BadOptions{{"--size", "1280"}, "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720, not \"1280\""},
        BadOptions{{"--size", "0x720"}, "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720, not \"0x720\""},
        BadOptions{{"--seed", "-1"}, "--seed needs a whole number of 0 or more, not \"-1\""},
        BadOptions{{"--screenshot", "12"}, "--screenshot needs FRAME:PATH, e.g. 120:shot.png, not \"12\""},
        BadOptions{{"--screenshot", "12:"}, "--screenshot needs FRAME:PATH, e.g. 120:shot.png, not \"12:\""},
        BadOptions{{"--trace-fields", "Walker"}, "--trace-fields: entry \"Walker\" needs TARGET:FIELD,..."},
        BadOptions{{"--trace-fields", "Walker:speed"},
                   "--trace-fields: unknown field \"speed\" (use position, rotation, localPosition, active or "
                   "ComponentType.field)"},
        BadOptions{{"--trace-fields", "A:position;A:active"}, "--trace-fields: target \"A\" is listed twice"},
        BadOptions{{"--trace-fields", "#:active"}, "--trace-fields: entry \"#:active\" names no object"},
        BadOptions{{"--trace-fields", "A:position,"}, "--trace-fields: entry \"A:position,\" has an empty field"}));

// --- Script ----------------------------------------------------------------------

TEST(Script, ReadsEveryEventKindInFrameOrder) {
    eng::LogCapture log;
    // The text has an empty second line and one line ending in a carriage return. Neither may be
    // reported, but the empty line still counts in the line numbers.
    const auto events = eng::parseScript(
        "{\"frame\": 3, \"keyDown\": \"W\"}\n"
        "\n"
        "{\"frame\": 2, \"touchBegin\": 4, \"position\": [10, 20.5]}\r\n"
        "{\"frame\": 3, \"axis\": \"Horizontal\", \"value\": -0.5}\n"
        "{\"frame\": 1, \"mouseDown\": 2}\n"
        "{\"frame\": 1, \"tap\": \"PlayButton\"}\n"
        "{\"frame\": 1, \"trace\": \"#Player:active\"}\n",
        "s.jsonl");
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(events.size(), 6u);
    std::vector<int> frames, lines;
    for (const auto& e : events) frames.push_back(e.frame), lines.push_back(e.line);
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 3, 3}));
    EXPECT_EQ(lines, (std::vector<int>{5, 6, 7, 3, 1, 4}));

    // Mouse buttons travel as ordinary key events, so mouseDown 2 arrives as the key Mouse2.
    const auto& mouse = std::get<eng::KeyEvent>(std::get<eng::InputEvent>(events[0].action));
    EXPECT_EQ(mouse.key, eng::KeyCode::Mouse2);
    EXPECT_TRUE(mouse.pressed);
    EXPECT_EQ(std::get<eng::TapAction>(events[1].action).objectName, "PlayButton");
    // The leading # makes the target a tag; without it the same text would name an object.
    EXPECT_EQ(std::get<eng::TraceAction>(events[2].action).selection.entries.at(0).kind, eng::TraceTargetKind::Tag);
    const auto& touch = std::get<eng::TouchEvent>(std::get<eng::InputEvent>(events[3].action));
    EXPECT_EQ(touch.finger, 4);
    EXPECT_EQ(touch.action, eng::TouchAction::Down);
    EXPECT_EQ(touch.position, eng::Vec2(10, 20.5f));
    const auto& axis = std::get<eng::AxisEvent>(std::get<eng::InputEvent>(events[5].action));
    EXPECT_EQ(axis.name, "Horizontal");
    EXPECT_EQ(axis.value, -0.5f);
}

struct BadLine {
    const char* line;
    const char* problem;
};
// Prints the script line itself, so a failing row can be recognised without counting the table.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.line; }

class ScriptErrors : public testing::TestWithParam<BadLine> {};

// The bad second line is reported by number and left out; the lines around it still count.
TEST_P(ScriptErrors, ReportTheLineAndSkipIt) {
    eng::LogCapture log;
    const std::string text =
        std::string("{\"frame\": 1, \"keyDown\": \"A\"}\n") + GetParam().line + "\n{\"frame\": 2, \"keyUp\": \"A\"}";
    const auto events = eng::parseScript(text, "s.jsonl");
    EXPECT_EQ(events.size(), 2u);
    // Exactly one message for each bad line: a parser that reported a problem and then stumbled
    // over its results would fail here.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, std::string("Script s.jsonl line 2: ") + GetParam().problem + "; skipped");
}

// Key names are case sensitive, so "w" is unknown while "W" works. A member that belongs to
// another event kind, such as "value" beside keyDown, is an error and not ignored. The trace row
// has the same wording as the --trace-fields rows above, so a change to one text concerns both
// tables.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    testing::Values(BadLine{"{\"frame\": 1, \"keyDown\": \"W\"", "not a JSON object"},
                    BadLine{"[1, 2]", "not a JSON object"},
                    BadLine{"{\"keyDown\": \"W\"}", "needs \"frame\": a whole number of 1 or more"},
                    BadLine{"{\"frame\": 0, \"keyDown\": \"W\"}", "needs \"frame\": a whole number of 1 or more"},
                    BadLine{"{\"frame\": 1.5, \"keyDown\": \"W\"}", "needs \"frame\": a whole number of 1 or more"},
                    BadLine{"{\"frame\": 1}", "has no event"},
                    BadLine{"{\"frame\": 1, \"keyDown\": \"W\", \"keyUp\": \"W\"}", "has two events (keyDown, keyUp)"},
                    BadLine{"{\"frame\": 1, \"keyDown\": \"W\", \"value\": 1}", "unknown member \"value\""},
                    BadLine{"{\"frame\": 1, \"keyDown\": \"w\"}", "unknown key \"w\""},
                    BadLine{"{\"frame\": 1, \"buttonUp\": \"\"}", "a button needs its name as text"},
                    BadLine{"{\"frame\": 1, \"axis\": \"Horizontal\"}", "an axis needs a number \"value\""},
                    BadLine{"{\"frame\": 1, \"mouseMove\": [1]}", "mouseMove needs [x, y] in pixels"},
                    BadLine{"{\"frame\": 1, \"mouseUp\": 3}", "a mouse button is 0 (left), 1 (right) or 2 (middle)"},
                    BadLine{"{\"frame\": 1, \"scroll\": \"up\"}", "scroll needs a number of wheel steps"},
                    BadLine{"{\"frame\": 1, \"touchMove\": -1, \"position\": [0, 0]}",
                            "a touch id is a whole number of 0 or more"},
                    BadLine{"{\"frame\": 1, \"touchEnd\": 0}", "a touch needs \"position\": [x, y] in pixels"},
                    BadLine{"{\"frame\": 1, \"tap\": 5}", "tap needs the UI object's name as text"},
                    BadLine{"{\"frame\": 1, \"trace\": \"Walker\"}",
                            "trace: entry \"Walker\" needs TARGET:FIELD,..."}));

TEST(ScriptReplay, HandsEachFrameItsEventsTapsAndTraceFields) {
    eng::LogCapture log;
    eng::ScriptReplay replay(eng::parseScript("{\"frame\": 2, \"keyDown\": \"W\"}\n"
                                              "{\"frame\": 2, \"tap\": \"Play\"}\n"
                                              "{\"frame\": 3, \"tap\": \"Shop\"}\n"
                                              "{\"frame\": 3, \"trace\": \"Walker:active\"}\n",
                                              "s.jsonl"));
    eng::InputState input;
    eng::TraceWriter trace;
    eng::World world;
    world.createObject("Walker");
    // The replay must feed before beginFrame, because the input state takes up queued events only
    // there. Fed afterwards, the key for frame 2 would show up one frame late.
    const auto step = [&](int frame) {
        replay.feed(frame, input, &trace);
        input.beginFrame(0.1f);
    };

    step(1);
    EXPECT_FALSE(input.key(eng::KeyCode::W));
    step(2);
    EXPECT_TRUE(input.keyDown(eng::KeyCode::W));
    // A tap without a handler is only logged; the replay goes on and the key event of the same
    // frame still arrives.
    EXPECT_TRUE(log.contains("No UI tap handler is registered; tap on \"Play\" skipped"));
    // The trace event belongs to frame 3, so no selection is in force yet and the line has no
    // "objects" part.
    EXPECT_EQ(trace.line(world, "").find("objects"), std::string::npos);

    std::vector<std::string> tapped;
    // The handler captures a local vector by reference and is kept outside this test, so it has to
    // be cleared before the vector goes away.
    eng::setUiTapHandler([&](std::string_view name) { tapped.emplace_back(name); });
    step(3);
    eng::setUiTapHandler({});
    EXPECT_EQ(tapped, std::vector<std::string>{"Shop"});
    EXPECT_NE(trace.line(world, "").find("\"objects\":{\"Walker\":{\"active\":true}}"), std::string::npos);
}

// --- Trace lines -------------------------------------------------------------------

class TraceLines : public testing::Test {
protected:
    // Builds the scene the expected lines are written for. Types are registered first so that a
    // selection can find DemoWalker by its name.
    TraceLines() {
        eng::registerEngineTypes();
        eng::GameObject& root = world.createObject("City");
        eng::GameObject& walker = world.createObject("Walker", &root.transform());
        walker.setTag("Player");
        walker.transform().setLocalPosition({1.5f, 0, -2});
        walker.transform().setLocalEulerAngles({0, 90, 0});
        // Only jumps is set; speed keeps its default, which the expected line shows as 3.
        walker.addComponent<eng::DemoWalker>()->jumps = 4;
        // Moved after the child was placed, so the child's local and world positions differ: 10 +
        // 1.5 = 11.5 on x.
        root.transform().setPosition({10, 0, 0});
        // Carries the Player tag but is inactive, which separates the default line from a
        // selection by tag.
        eng::GameObject& hidden = world.createObject("Hidden");
        hidden.setTag("Player");
        hidden.setActive(false);
        world.createObject("Walker");  // a second object of the name: lookups take the first
    }
    std::string line(std::string_view selection) {
        // A new writer for each call, so a selection from an earlier call cannot carry over.
        eng::TraceWriter trace;
        trace.setSelection(eng::parseTraceSelection(selection).selection);
        return trace.line(world, "Boot");
    }
    eng::World world;
};

TEST_F(TraceLines, DefaultLineListsActivePlayers) {
    // Hidden is left out because it is inactive, and the second Walker because it has no tag. The
    // position is the world one, hence 11.5 and not 1.5.
    EXPECT_EQ(line(""), "{\"frame\":0,\"time\":0,\"timeScale\":1,\"scene\":\"Boot\",\"players\":[[11.5,0,-2]]}");
}

TEST_F(TraceLines, FieldSelectionPicksObjectsByNamePathAndTag) {
    eng::LogCapture log;
    // A bare name and a path can reach the same object, and each gets its own entry under the text
    // it was asked by. A tag gives an array with the objects' names and includes inactive ones.
    // Whatever cannot be found becomes null, be it the object (Nobody), the component on that
    // object (City has no DemoWalker) or the component type (Radio).
    EXPECT_EQ(line("Walker:position,localPosition,rotation; City/Walker:DemoWalker.jumps,DemoWalker.speed;"
                   "#Player:active,DemoWalker.jumps; Nobody:position; City:DemoWalker.jumps,Radio.volume"),
              "{\"frame\":0,\"time\":0,\"timeScale\":1,\"scene\":\"Boot\",\"objects\":{"
              "\"Walker\":{\"position\":[11.5,0,-2],\"localPosition\":[1.5,0,-2],\"rotation\":[0,90,0]},"
              "\"City/Walker\":{\"DemoWalker.jumps\":4,\"DemoWalker.speed\":3},"
              "\"#Player\":[{\"name\":\"Walker\",\"active\":true,\"DemoWalker.jumps\":4},"
              "{\"name\":\"Hidden\",\"active\":false,\"DemoWalker.jumps\":null}],"
              "\"Nobody\":null,"
              "\"City\":{\"DemoWalker.jumps\":null,\"Radio.volume\":null}}}");
    // Only the unknown type is worth a message. A missing object or component is normal while a
    // scene changes and stays silent.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Trace field Radio.volume: no component type Radio"));
}

// --- The game binary, run as separate processes ---------------------------------

class GameRun : public testing::Test {
protected:
    // Runs the binary with `args`; standard error is kept in `errors`.
    int run(const std::vector<std::string>& args) {
        // Each argument is put in single quotes, so the shell leaves spaces, # and ; alone. An
        // argument must therefore not contain a single quote itself.
        std::string command = std::string("'") + METRO_GAME_BINARY + "'";
        for (const std::string& a : args) command += " '" + a + "'";
        // Both files are overwritten by each run, so `errors` always belongs to the latest one.
        command += " >'" + folder.file("stdout.txt") + "' 2>'" + folder.file("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        errors = eng::readFileText(folder.file("stderr.txt")).value_or("");
        // std::system returns a wait status, not the exit code. -1 stands for a process that did
        // not exit by itself, for example one ended by a signal, and so cannot be mistaken for a
        // real exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A missing file reads as empty text, so a run that wrote nothing fails in the checks on the
    // contents.
    std::string read(const std::string& name) { return eng::readFileText(folder.file(name)).value_or(""); }
    // A newline at the end of the text adds no empty entry, so the size is the number of lines
    // written.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    std::vector<std::string> headless(const std::string& trace, std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--trace", folder.file(trace)};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // Shared by all runs within one test, which is how a later run can find what an earlier one
    // wrote.
    test::TempFolder folder;
    std::string errors;
};

TEST_F(GameRun, SameSeedAndScriptGiveTheSameTraceBytesAndAnotherSeedDoesNot) {
    folder.write("walk.jsonl", "{\"frame\": 1, \"keyDown\": \"W\"}\n{\"frame\": 30, \"keyUp\": \"W\"}\n"
                               "{\"frame\": 30, \"axis\": \"Horizontal\", \"value\": 1}\n");
    // Only the trace file and the seed vary, so any difference between the traces must come from
    // the seed or from something that is not repeatable.
    const auto args = [&](const std::string& trace, const std::string& seed) {
        return headless(trace, {"--scene", "0", "--frames", "90", "--seed", seed, "--script", folder.file("walk.jsonl")});
    };
    ASSERT_EQ(run(args("a.jsonl", "5")), 0) << errors;
    ASSERT_EQ(run(args("b.jsonl", "5")), 0) << errors;
    ASSERT_EQ(run(args("c.jsonl", "6")), 0) << errors;
    const std::string a = read("a.jsonl");
    const auto trace = lines(a);
    ASSERT_EQ(trace.size(), 90u);
    EXPECT_TRUE(trace[0].starts_with("{\"frame\":1,")) << trace[0];
    EXPECT_NE(trace[0].find("\"players\":[["), std::string::npos) << "the boot scene has a player: " << trace[0];
    // Compares from "players" onwards, because frame number and time come earlier in the line and
    // would differ even if the player stood still.
    EXPECT_NE(trace[0].substr(trace[0].find("players")), trace[89].substr(trace[89].find("players")))
        << "the player walks";
    // Whole files are compared byte for byte, so any use of the real clock or of unseeded random
    // numbers that reaches the trace breaks this.
    EXPECT_EQ(a, read("b.jsonl"));
    EXPECT_NE(a, read("c.jsonl"));
}

TEST_F(GameRun, PreferencesWrittenInOneRunAreReadInTheNext) {
    // The press and the release both fall within the four frames of the first run.
    folder.write("jump.jsonl", "{\"frame\": 2, \"buttonDown\": \"Jump\"}\n{\"frame\": 3, \"buttonUp\": \"Jump\"}\n");
    const std::string prefs = folder.file("prefs");
    const std::string fields = "#Player:DemoWalker.jumps";
    ASSERT_EQ(run(headless("first.jsonl", {"--frames", "4", "--prefs", prefs, "--script", folder.file("jump.jsonl"),
                                           "--trace-fields", fields})),
              0)
        << errors;
    // This run has no script, so a count of 1 can only come from the preferences folder.
    ASSERT_EQ(run(headless("second.jsonl", {"--frames", "1", "--prefs", prefs, "--trace-fields", fields})), 0)
        << errors;
    // The control run: the same fields without --prefs must start from 0.
    ASSERT_EQ(run(headless("memory.jsonl", {"--frames", "1", "--trace-fields", fields})), 0) << errors;
    // Looks at the last line, because the jump comes in frame 2 and the first line is written
    // before it.
    EXPECT_NE(lines(read("first.jsonl")).back().find("\"DemoWalker.jumps\":1"), std::string::npos);
    EXPECT_NE(read("second.jsonl").find("\"DemoWalker.jumps\":1"), std::string::npos) << read("second.jsonl");
    EXPECT_NE(read("memory.jsonl").find("\"DemoWalker.jumps\":0"), std::string::npos)
        << "without --prefs nothing is read from disk";
}

TEST_F(GameRun, QuitRequestEndsTheRunAfterThatFrame) {
    folder.write("quit.jsonl", "{\"frame\": 7, \"keyDown\": \"Escape\"}\n");
    // The limit of 50 frames is far above the quit frame, so 7 lines can only come from the key.
    // Quitting counts as success, hence status 0.
    ASSERT_EQ(run(headless("t.jsonl", {"--frames", "50", "--script", folder.file("quit.jsonl")})), 0) << errors;
    EXPECT_EQ(lines(read("t.jsonl")).size(), 7u);
}

TEST_F(GameRun, BadOptionsExitWithStatusTwoAndTheUsageLine) {
    EXPECT_EQ(run({"--headless", "--frames", "none"}), 2);
    // The usage text is taken from the same function the program uses, so only the first line and
    // its prefix are fixed here.
    EXPECT_EQ(errors, "metrocop: --frames needs a whole number of 1 or more, not \"none\"\n" +
                          std::string(eng::usageLine()) + "\n");
    // Status 1 is for a well-formed command line whose script file cannot be read, as opposed to 2
    // for a command line that is wrong in itself.
    EXPECT_EQ(run({"--headless", "--script", folder.file("missing.jsonl")}), 1);
}

}  // namespace
