// Scene files: every field kind, references, bad input, load order; data assets, curves, JSON writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/math/curve.h"
#include "platform/math/math.h"
#include "platform/scene/asset.h"
#include "platform/scene/json_writer.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "temp_folder.h"

namespace {

// The numeric values matter as well as the names: calm is 0, alert 1 and attack 2, and the tests
// read "mood": 1 as alert and expect 7 to be refused. Reordering the members changes what those
// scenes mean.
enum class Mood { calm, alert, attack };

// Used both as a single nested record and as a list item in LoaderProbe. The defaults are
// asserted: a member that is left out or has a bad value must still read 10 or calm afterwards.
struct Sight {
    float range = 10;
    Mood mood = Mood::calm;
    std::vector<std::string> tags;
};

// A data asset, loaded from a file of its own and held through eng::Asset. The default level of 1
// is also what reading through an empty asset must give, and it differs from the 4 in
// data/log_on.json, so a test can tell a loaded object from a default one.
struct LogSwitch {
    bool isshowlog = false;
    int level = 1;
    int enables = 0;  // not a setting: counts onEnable calls
    // There is no base class here, so this is not an override. It must run once per loaded file,
    // however many components hold the asset.
    void onEnable() { ++enables; }
};

// Carries the field kinds the loader is tested on. Several defaults are non-zero, such as count 3
// and speed 1.5, so a bad value that cleared the field instead of leaving it alone would show up
// when settingsOf is compared with a fresh probe.
struct LoaderProbe : eng::Component {
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    double precise = 0.25;
    std::string label = "probe";
    Mood mood = Mood::calm;
    eng::Vec2 size{1, 1};
    eng::Vec3 offset{0, 1, 0};
    eng::Vec4 weights{};
    eng::Quat turn{};
    eng::Color tint = eng::Color::white();
    eng::Rect area{};
    eng::AnimationCurve curve;
    std::vector<int> numbers;
    Sight sight;
    std::vector<Sight> sights;
    eng::Ref<eng::GameObject> target;
    eng::Ref<LoaderProbe> peer;
    eng::Asset<LogSwitch> log;
};

// Runs from SetUp, so the same types are registered again for every test of the fixture in one
// process; registering twice has to be harmless. The strings are the keys and type names used in
// the JSON texts below, and they also appear in the expected log lines.
void registerLoaderTypes() {
    eng::registerEnum<Mood>("Mood", {{"calm", Mood::calm}, {"alert", Mood::alert}, {"attack", Mood::attack}});
    eng::registerRecord<Sight>("Sight").field<&Sight::range>("range").field<&Sight::mood>("mood").field<&Sight::tags>(
        "tags");
    // The enables counter is left out on purpose of being a setting: no JSON key maps to it, so
    // its value comes from onEnable calls alone.
    eng::registerAsset<LogSwitch>("LogSwitch")
        .field<&LogSwitch::isshowlog>("isshowlog")
        .field<&LogSwitch::level>("level");
    // A new member of LoaderProbe needs a line here too. Without one, settingsOf does not compare
    // it and a scene that sets it gets an "unknown field" warning.
    eng::registerType<LoaderProbe>("LoaderProbe")
        .field<&LoaderProbe::flag>("flag")
        .field<&LoaderProbe::count>("count")
        .field<&LoaderProbe::speed>("speed")
        .field<&LoaderProbe::precise>("precise")
        .field<&LoaderProbe::label>("label")
        .field<&LoaderProbe::mood>("mood")
        .field<&LoaderProbe::size>("size")
        .field<&LoaderProbe::offset>("offset")
        .field<&LoaderProbe::weights>("weights")
        .field<&LoaderProbe::turn>("turn")
        .field<&LoaderProbe::tint>("tint")
        .field<&LoaderProbe::area>("area")
        .field<&LoaderProbe::curve>("curve")
        .field<&LoaderProbe::numbers>("numbers")
        .field<&LoaderProbe::sight>("sight")
        .field<&LoaderProbe::sights>("sights")
        .field<&LoaderProbe::target>("target")
        .field<&LoaderProbe::peer>("peer")
        .field<&LoaderProbe::log>("log");
}

// Every declared setting of a probe as JSON text, to compare whole components.
std::string settingsOf(const LoaderProbe& probe) {
    // Walks the registered fields in the type info and lets each field's own ops write its value
    // under its name. Two probes with equal text therefore agree in every registered field, and
    // the text itself can be fed back to the loader as component settings.
    eng::JsonWriter out;
    out.beginObject();
    for (const eng::FieldInfo& f : eng::typeInfoOf<LoaderProbe>().fields) {
        out.key(f.name);
        // The cast is there because the field address is taken from a non-const pointer; the probe
        // is just written out, so callers may pass a const or temporary one.
        f.ops->write(f.address(const_cast<LoaderProbe*>(&probe)), out);
    }
    out.endObject();
    return out.take();
}

// Gives each test its own temporary folder as asset root, an empty world and a loader bound to it.
// Tests pass scene text to load() and then look at the world through probeOf() and roots, often
// with a LogCapture opened first so that the log lines can be counted.
class SceneLoading : public ::testing::Test {
protected:
    void SetUp() override {
        registerLoaderTypes();
        // The root has to point at the temporary folder before anything is loaded, since asset
        // paths such as "data/log_on.json" are resolved against it.
        eng::setAssetRoot(folder.path().string());
        std::filesystem::create_directories(folder.path() / "data");
        // Both values differ from the LogSwitch defaults, and the 4 is what later tests expect
        // whenever this file is read from disk.
        folder.write("data/log_on.json", R"({"type": "LogSwitch", "isshowlog": true, "level": 4})");
    }
    // The asset root is shared by the whole process, so it is put back for tests that run
    // afterwards.
    void TearDown() override { eng::setAssetRoot(savedRoot); }

    // The path is just the name that prefixes the log lines; the text comes from the argument and
    // no such file is read. If parsing fails, the world and roots stay as they were. A successful
    // load adds to the world without clearing it, which the round-trip test relies on.
    bool load(const std::string& text) {
        const auto doc = eng::SceneLoader::parse(text, "scenes/test.json");
        if (!doc) return false;
        // Top-level objects in file order, inactive ones included, which is how a test reaches an
        // object that a lookup by name does not find.
        roots = loader.instantiate(*doc);
        return true;
    }
    // Null means either that no active object is at the path or that the object has no
    // LoaderProbe, so a test that needs to know which must check the object itself.
    LoaderProbe* probeOf(const char* path) const {
        eng::GameObject* o = world.find(path);
        return o ? o->getComponent<LoaderProbe>() : nullptr;
    }

    // Initialised when the fixture is built, before SetUp changes the root; reading it any later
    // would save the temporary folder instead.
    std::string savedRoot = eng::assetRoot();
    test::TempFolder folder;
    eng::World world;
    // Declared after world because it is built from it, and so it is also destroyed first.
    eng::SceneLoader loader{world};
    std::vector<eng::GameObject*> roots;
};

TEST_F(SceneLoading, ReadsEveryFieldKindNestedRecordsListsEnumsAndReferences) {
    eng::LogCapture capture;
    // A refers to B and B to object 7, each of which comes later in the file, so references can
    // only be filled in after all objects exist. The values also mix the accepted spellings:
    // vectors as lists and as objects, an enum by name and by number, a curve key as a list and as
    // an object.
    ASSERT_TRUE(load(R"({"objects": [
      {"id": "a", "name": "A", "tag": "Player", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "scale": {"x": 2, "y": 2, "z": 2},
       "components": [{"type": "LoaderProbe", "flag": true, "count": -4, "speed": 0.1, "precise": 1e-9,
         "label": "say \"hi\"", "mood": "attack", "size": [3, 4], "offset": {"x": 1, "y": 2, "z": 3},
         "weights": [1, 2, 3, 4], "turn": {"x": 0, "y": 0, "z": 0, "w": 2}, "tint": "#FF000080",
         "area": [1, 2, 3, 4], "curve": [[1, 10], {"time": 0, "value": 0, "outTangent": 1}],
         "numbers": [1, 2, 3], "sight": {"range": 25, "mood": 1, "tags": ["Player", "Police"]},
         "sights": [{"range": 1}, {"mood": "alert"}],
         "target": {"path": "A/Eyes"}, "peer": {"id": "b", "component": "LoaderProbe"}, "log": "data/log_on.json"}],
       "children": [{"name": "Eyes"}]},
      {"id": "b", "name": "B", "components": [{"type": "LoaderProbe", "target": "a", "peer": 7}]},
      {"id": 7, "name": "Seven", "active": false, "components": [{"type": "LoaderProbe", "enabled": false}]}
    ]})"));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_EQ(capture.lines().size(), 0u) << capture.lines().front().text;

    eng::GameObject& a = *world.find("A");
    EXPECT_EQ(a.tag(), "Player");
    EXPECT_EQ(a.layer(), 5);
    EXPECT_EQ(a.transform().localPosition(), eng::Vec3(1, 2, 3));
    // Compared as an angle with a small tolerance, because converting Euler degrees to a
    // quaternion rounds.
    EXPECT_LT(eng::angle(a.transform().localRotation(), eng::euler(0, 90, 0)), 1e-3f);
    EXPECT_EQ(a.transform().localScale(), eng::Vec3(2, 2, 2));

    const LoaderProbe& p = *a.getComponent<LoaderProbe>();
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -4);
    EXPECT_FLOAT_EQ(p.speed, 0.1f);
    EXPECT_DOUBLE_EQ(p.precise, 1e-9);
    EXPECT_EQ(p.label, "say \"hi\"");
    EXPECT_EQ(p.mood, Mood::attack);
    EXPECT_EQ(p.size, eng::Vec2(3, 4));
    EXPECT_EQ(p.offset, eng::Vec3(1, 2, 3));
    EXPECT_EQ(p.weights, eng::Vec4(1, 2, 3, 4));
    EXPECT_EQ(p.turn, eng::Quat(0, 0, 0, 1));  // normalised
    // The last two hex digits are alpha: 80 is 128, so 128/255, about 0.502.
    EXPECT_EQ(p.tint, eng::Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(p.area, (eng::Rect{1, 2, 3, 4}));
    // The file gives the key at time 1 first. The key at time 0 sets just its outTangent, so its
    // inTangent stays 0 in the keyframe expected below.
    ASSERT_EQ(p.curve.keys.size(), 2u);
    EXPECT_EQ(p.curve.keys[0], (eng::Keyframe{0, 0, 0, 1}));  // sorted by time
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(p.sight.range, 25);
    EXPECT_EQ(p.sight.mood, Mood::alert);
    EXPECT_EQ(p.sight.tags, (std::vector<std::string>{"Player", "Police"}));
    ASSERT_EQ(p.sights.size(), 2u);
    EXPECT_FLOAT_EQ(p.sights[0].range, 1);
    // The first item sets only range and the second only mood, so together they show that items do
    // not inherit values from one another.
    EXPECT_EQ(p.sights[1].mood, Mood::alert);
    EXPECT_FLOAT_EQ(p.sights[1].range, 10);  // unset members keep their defaults
    ASSERT_TRUE(p.log);
    EXPECT_TRUE(p.log->isshowlog);
    EXPECT_EQ(p.log->level, 4);

    // References: by path, by id with a component, by plain id, by numeric id (to an inactive object).
    EXPECT_EQ(p.target.get(), world.find("A/Eyes"));
    EXPECT_EQ(p.peer.get(), probeOf("B"));
    EXPECT_EQ(probeOf("B")->target.get(), &a);
    eng::GameObject& seven = *roots[2];  // inactive, so no lookup by name sees it
    EXPECT_EQ(probeOf("B")->peer.get(), seven.getComponent<LoaderProbe>());
    EXPECT_FALSE(seven.activeSelf());
    EXPECT_FALSE(seven.getComponent<LoaderProbe>()->enabled());
    EXPECT_EQ(roots.size(), 3u);
}

// Loads a probe, writes it, loads the written text into a second probe and compares the two texts.
// This catches a field whose reader and writer disagree, and any number that loses digits on the
// way, such as 0.3 as a float or 0.1 as a double.
TEST_F(SceneLoading, WrittenSettingsReadBackTheSame) {
    ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "speed": 0.3,
        "precise": 0.1, "tint": [0.2, 0.4, 0.6, 1], "turn": [10, 20, 30], "curve": [[0, 1, 2, 3]],
        "sights": [{"range": 2, "tags": ["x"]}], "target": "A", "log": "data/log_on.json"}]}]})"));
    const std::string written = settingsOf(*probeOf("A"));
    // The written text ends in a closing brace. It is cut off so that "type" can be added as a
    // last member, which also shows that the type need not come first. Object A is still in the
    // world, so the reference to it resolves for B as well.
    ASSERT_TRUE(load(R"({"objects": [{"name": "B", "components": [)" + written.substr(0, written.size() - 1) +
                     R"(, "type": "LoaderProbe"}]}]})"));
    EXPECT_EQ(settingsOf(*probeOf("B")), written);
    // The scene named the target by the plain text "A"; it is written in the explicit path form,
    // which cannot be mistaken for an id.
    EXPECT_NE(written.find(R"("target":{"path":"A"})"), std::string::npos) << written;
}

// A healthy scene around one bad part: the bad part is warned about and skipped or kept at its
// default, and everything else loads.
std::string sceneAround(const std::string& badObject) {
    // The bad object is the third entry, hence "entry 2" in the message for a wrong entry. "Good"
    // has an id and a probe, and "Plain" has no component; the reference cases depend on both.
    return R"({"objects": [{"id": "good", "name": "Good", "components": [{"type": "LoaderProbe", "count": 7}]},
                           {"name": "Plain"}, )" +
           badObject + "]}";
}
// The fields go in as raw JSON after a comma, so they must be at least one complete member; an
// empty string would leave a trailing comma and make the whole file invalid.
std::string badProbe(const std::string& fields) {
    return sceneAround(R"({"name": "Bad", "components": [{"type": "LoaderProbe", )" + fields + "}]}");
}

// An object named "Bad" with `depth` levels of children below it.
std::string nested(int depth) {
    // Each pass of the first loop opens a child list and a child, each pass of the second closes
    // one pair, and the last brace closes the outer object. A depth of 2 gives three objects, each
    // inside the one before.
    std::string text = R"({"name": "Bad")";
    for (int i = 0; i < depth; ++i) text += R"(, "children": [{"name": "Bad")";
    for (int i = 0; i < depth; ++i) text += "}]";
    return text + "}";
}

// Runs every case through the same checks: the exact number of warnings and errors, the wording,
// and what is left in the world. Exact counts matter, because a problem reported twice would
// otherwise pass unnoticed.
TEST_F(SceneLoading, BadInputIsReportedOnceAndTheRestLoads) {
    // The defaults describe the common case, one warning and a scene that loads, so most rows give
    // just a name, a text and fragments. The trailing values of a row are warnings, errors and
    // loads, in that order.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> fragments;  // each must appear in the log
        int warnings = 1;
        int errors = 0;
        bool loads = true;
    };
    const std::string scene = "scenes/test.json: ";
    // Stops inside the quoted field name; a case appends the rest, such as count\" and the reason.
    const std::string bad = scene + "object \"Bad\" field \"LoaderProbe.";
    // Limits decide some outcomes. 3000000000 exceeds the int maximum of 2147483647, and 1e39
    // exceeds a float's range of about 3.4e38, so both cost one field. 1e400 does not fit a double
    // either, so parsing fails and the whole file is refused. A missing asset or template gives
    // two lines: an error about the file and a warning at the place that used it. The truncated
    // text is cut after 60 characters, just behind the opening brace of the first component.
    const Case cases[] = {
        {"int as text", badProbe(R"("count": "seven")"), {bad + "count\": expected number, got text; kept default"}},
        {"int with a fraction",
         badProbe(R"("count": 2.5)"),
         {"count\": expected a whole number, got 2.5; kept default"}},
        {"int beyond 32 bits", badProbe(R"("count": 3000000000)"), {"expected a whole number, got 3e+09"}},
        {"float as list", badProbe(R"("speed": [1])"), {bad + "speed\": expected number, got list"}},
        {"float beyond float range", badProbe(R"("speed": 1e39)"), {"out of range for a float"}},
        {"double as text", badProbe(R"("precise": "x")"), {"precise\": expected number, got text"}},
        {"bool as number", badProbe(R"("flag": 1)"), {"flag\": expected true or false, got number"}},
        {"string as number", badProbe(R"("label": 5)"), {"label\": expected text, got number"}},
        {"enum name in the wrong case",
         badProbe(R"("mood": "Alert")"),
         {"mood\": no member \"Alert\" in Mood; kept default"}},
        {"enum value of no member", badProbe(R"("mood": 7)"), {"no member of Mood has the value 7"}},
        {"enum as list", badProbe(R"("mood": [])"), {"expected a member name of Mood, got list"}},
        {"vector too short",
         badProbe(R"("offset": [1, 2])"),
         {"offset\": expected [x, y, z] or {\"x\", \"y\", \"z\"}, got list; kept default"}},
        {"vector object with a stray member",
         badProbe(R"("offset": {"x": 1, "y": 2, "z": 3, "w": 4})"),
         {"offset\": expected [x, y, z]"}},
        {"vector item as text", badProbe(R"("size": [1, "2"])"), {"size\": y: expected number, got text"}},
        {"zero quaternion", badProbe(R"("turn": {"x": 0, "y": 0, "z": 0, "w": 0})"), {"turn\": a zero rotation"}},
        {"rotation as number", badProbe(R"("turn": 90)"), {"turn\": expected Euler degrees [x, y, z]"}},
        {"colour of bad hex",
         badProbe(R"("tint": "#12")"),
         {"tint\": expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12\""}},
        {"colour too short", badProbe(R"("tint": [1, 0])"), {"tint\": expected [r, g, b[, a]]"}},
        {"rect as text", badProbe(R"("area": "wide")"), {"area\": expected [x, y, width, height]"}},
        {"curve key of one number", badProbe(R"("curve": [[0]])"), {"curve\": key 0: expected [time, value]"}},
        {"list as object", badProbe(R"("numbers": {"a": 1})"), {"numbers\": expected a list, got object"}},
        {"record as number", badProbe(R"("sight": 4)"), {"sight\": expected Sight (an object), got number"}},
        {"reference as bool", badProbe(R"("target": true)"), {"target\": expected an object id, a path"}},
        {"reference naming two targets",
         badProbe(R"("target": {"id": "good", "path": "Good"})"),
         {"target\": expected an object id"}},
        {"dangling id",
         badProbe(R"("target": {"id": "ghost"})"),
         {bad + "target\": no object with id \"ghost\"; left empty"}},
        {"dangling path", badProbe(R"("target": "Good/Hand")"), {"target\": no object at \"Good/Hand\"; left empty"}},
        {"component reference to an object without one",
         badProbe(R"("peer": {"path": "Plain"})"),
         {"peer\": object \"Plain\" has no component of the field's type; left empty"}},
        {"component reference of an unknown type",
         badProbe(R"("peer": {"id": "good", "component": "Nope"})"),
         {"peer\": unknown component type \"Nope\"; left empty"}},
        {"asset as number", badProbe(R"("log": 5)"), {"log\": expected an asset path, got number"}},
        {"asset file missing",
         badProbe(R"("log": "data/none.json")"),
         {"data/none.json: no such file; nothing loaded", "log\": asset \"data/none.json\" could not be loaded"},
         1,
         1},
        {"unknown field", badProbe(R"("cuont": 1)"), {bad + "cuont\": unknown field; ignored"}},
        {"enabled as text", badProbe(R"("enabled": "yes")"), {"enabled\": expected true or false, got text"}},
        {"unknown component type",
         sceneAround(R"({"name": "Bad", "components": [{"type": "Nope", "count": 1}]})"),
         {scene + "object \"Bad\": unknown component type \"Nope\"; skipped"}},
        {"component without a type",
         sceneAround(R"({"name": "Bad", "components": [{"count": 1}]})"),
         {"object \"Bad\" field \"components[0]\": expected an object with a \"type\"; skipped"}},
        {"components as object",
         sceneAround(R"({"name": "Bad", "components": {}})"),
         {"\"components\": expected a list, got object"}},
        {"position as text",
         sceneAround(R"({"name": "Bad", "position": "up"})"),
         {"object \"Bad\" field \"position\": expected [x, y, z]"}},
        {"unknown layer name",
         sceneAround(R"({"name": "Bad", "layer": "Lava"})"),
         {"field \"layer\": unknown layer \"Lava\"; kept default"}},
        {"layer out of range",
         sceneAround(R"({"name": "Bad", "layer": 40})"),
         {"field \"layer\": expected a layer name or a number 0..31, got 40; kept default"}},
        {"misspelt object key",
         sceneAround(R"({"name": "Bad", "positon": [0, 0, 0]})"),
         {"object \"Bad\" field \"positon\": unknown key; ignored"}},
        {"children as object",
         sceneAround(R"({"name": "Bad", "children": {}})"),
         {"field \"children\": expected a list, got object; skipped"}},
        {"id taken twice",
         sceneAround(R"({"name": "Bad", "id": "good"})"),
         {"field \"id\": id \"good\" is already taken in this file; ignored"}},
        {"object entry as number",
         sceneAround("5"),
         {scene + "entry 2 of \"objects\": expected an object, got number; skipped"}},
        {"missing template",
         sceneAround(R"({"name": "Bad", "template": "templates/none.json"})"),
         {"templates/none.json: no such file; nothing loaded",
          "field \"template\": no usable template; object skipped"},
         1,
         1},
        {"unknown top-level key",
         R"({"objects": [{"id": "good", "name": "Good", "components": [{"type": "LoaderProbe", "count": 7}]}],
             "lights": 1})",
         {scene + "unknown key \"lights\"; ignored"}},
        {"objects nested too deep",
         sceneAround(nested(70)),
         {"child 0 of object \"Bad/", "nested more than 64 deep; skipped"}},
        {"malformed JSON",
         R"({"objects": [{"name": "A",, }]})",
         {scene + "not valid JSON (parse error at line 1"},
         0,
         1,
         false},
        {"number beyond a double",
         badProbe(R"("precise": 1e400)"),
         {scene + "not valid JSON (number overflow"},
         0,
         1,
         false},
        {"truncated file",
         badProbe(R"("count": 1)").substr(0, 60),
         {scene + "not valid JSON", "unexpected end of input"},
         0,
         1,
         false},
        {"empty file", "", {scene + "not valid JSON"}, 0, 1, false},
        {"top level is a list",
         R"([{"name": "A"}])",
         {scene + "expected {\"objects\": [...]}, got list; nothing loaded"},
         0,
         1,
         false},
        {"objects is not a list",
         R"({"objects": {"name": "A"}})",
         {"got \"objects\" as object; nothing loaded"},
         0,
         1,
         false},
        {"no objects", R"({"things": []})", {"got no \"objects\"; nothing loaded"}, 0, 1, false},
    };
    const std::string defaults = settingsOf(LoaderProbe{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one world, so without this a "Good" left by an earlier case would
        // satisfy the checks of this one.
        world.clear();
        // Opened anew inside the loop, after the clear, so the counts cover this case's load
        // alone.
        eng::LogCapture capture;
        EXPECT_EQ(load(c.text), c.loads);
        EXPECT_EQ(capture.count(eng::LogLevel::Warning), c.warnings);
        EXPECT_EQ(capture.count(eng::LogLevel::Error), c.errors);
        for (const std::string& f : c.fragments) EXPECT_TRUE(capture.contains(f)) << "missing: " << f;
        if (!c.loads) {
            // A refused file must leave no partly built objects behind.
            EXPECT_TRUE(world.objects().empty());
            continue;
        }
        ASSERT_NE(probeOf("Good"), nullptr);
        EXPECT_EQ(probeOf("Good")->count, 7);
        // Some cases leave no "Bad" object or no probe on it, for example a missing template or an
        // unknown component type. Where a probe exists, all its settings must equal the defaults,
        // not just the one given badly.
        if (const LoaderProbe* p = probeOf("Bad")) {
            EXPECT_EQ(settingsOf(*p), defaults);
        }
        // A log entry must stay on one line even when it quotes a parser message or text from the
        // file.
        for (const auto& line : capture.lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
    }
}

// The same rule one level down: a bad value inside a list or record costs that value alone, and
// the warning names the way to it, with [1] for a list index and a dot for a record member.
TEST_F(SceneLoading, BadItemsInsideListsAndRecordsAreWarnedByPathAndTheRestIsKept) {
    eng::LogCapture capture;
    ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe",
        "numbers": [1, "two", 3], "sight": {"range": "far", "rnage": 2, "tags": ["a", 5]},
        "sights": [{"mood": "sleepy"}, {"range": 3}]}]}]})"));
    const LoaderProbe& p = *probeOf("A");
    // The list keeps its length, so the items behind the bad one do not shift to another index.
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 0, 3}));  // the bad item keeps the item default
    EXPECT_FLOAT_EQ(p.sight.range, 10);
    EXPECT_EQ(p.sight.tags, (std::vector<std::string>{"a", ""}));
    // The first item has a bad mood yet stays in the list, with its members at their defaults.
    ASSERT_EQ(p.sights.size(), 2u);
    EXPECT_FLOAT_EQ(p.sights[1].range, 3);
    const std::string at = "scenes/test.json: object \"A\" field \"LoaderProbe.";
    EXPECT_TRUE(capture.contains(at + "numbers[1]\": expected number, got text; kept default"));
    EXPECT_TRUE(capture.contains(at + "sight.range\": expected number, got text; kept default"));
    EXPECT_TRUE(capture.contains(at + "sight.rnage\": unknown field; ignored"));
    EXPECT_TRUE(capture.contains(at + "sight.tags[1]\": expected text, got number"));
    EXPECT_TRUE(capture.contains(at + "sights[0].mood\": no member \"sleepy\" in Mood"));
    // Five mistakes, five warnings: two in numbers and sight.range, two more in sight (the unknown
    // key and the tag), and one in sights.
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 5);
}

// --- Load order ----------------------------------------------------------------------------

std::vector<std::string> events;

// Appends a line to events at each step of its life, so the order of calls across objects can be
// compared as one list. The "+ref" suffix shows whether the reference was already set when awake
// ran.
struct Ordered : eng::Component {
    std::string label;
    eng::Ref<eng::GameObject> other;
    void onValidate() override { events.push_back(label + ".validate"); }
    void awake() override { events.push_back(label + ".awake" + (other ? "+ref" : "")); }
    void onEnable() override { events.push_back(label + ".enable"); }
};
// Adds nothing to Ordered except a type of its own, so that it can be registered with a different
// execution order.
struct OrderedEarly : Ordered {};

TEST_F(SceneLoading, CreationForAllBeforeEnableForAnyInExecutionThenFileOrder) {
    eng::registerType<Ordered>("Ordered").field<&Ordered::label>("label").field<&Ordered::other>("other");
    // Naming the base makes label and other usable as fields of this type too. The order of -5
    // puts it ahead of Ordered, which keeps the default.
    eng::registerType<OrderedEarly>("OrderedEarly").base<Ordered>().order(-5);
    // The list is global and would otherwise keep lines from an earlier run of this test in the
    // same process.
    events.clear();
    // Y and V have the early order and so wake before X, although X comes first in the file;
    // between equals, file order decides. Z is disabled, so it is validated and wakes but is not
    // enabled. W is inactive, so it is just validated.
    ASSERT_TRUE(load(R"({"objects": [
      {"name": "X", "components": [{"type": "Ordered", "label": "x", "other": "Z"}],
       "children": [{"name": "Y", "components": [{"type": "OrderedEarly", "label": "y"}]}]},
      {"name": "Z", "components": [{"type": "Ordered", "label": "z", "enabled": false}]},
      {"name": "W", "active": false, "components": [{"type": "Ordered", "label": "w"}]},
      {"name": "V", "components": [{"type": "OrderedEarly", "label": "v"}]}
    ]})"));
    // Settings are validated in file order once every reference is resolved; creation sees references set.
    EXPECT_EQ(events,
              (std::vector<std::string>{"x.validate", "y.validate", "z.validate", "w.validate", "v.validate", "y.awake",
                                        "v.awake", "x.awake+ref", "z.awake", "y.enable", "v.enable", "x.enable"}));
}

// --- Data assets --------------------------------------------------------------------------------

TEST_F(SceneLoading, DataAssetIsOneSharedObjectPerFileWithExplicitCopies) {
    // One good asset with a misspelt key, which still loads, and one file whose type is registered
    // as a record and not as an asset, which must be refused.
    folder.write("data/other.json", R"({"type": "LogSwitch", "level": 9, "levle": 1})");
    folder.write("data/wrong.json", R"({"type": "Sight", "range": 3})");
    eng::LogCapture capture;
    ASSERT_TRUE(load(R"({"objects": [
      {"name": "A", "components": [{"type": "LoaderProbe", "log": "data/log_on.json"}]},
      {"name": "B", "components": [{"type": "LoaderProbe", "log": "data/log_on.json"}]},
      {"name": "C", "components": [{"type": "LoaderProbe", "log": "data/other.json"}]},
      {"name": "D", "components": [{"type": "LoaderProbe", "log": "data/wrong.json"}]}
    ]})"));
    LoaderProbe& a = *probeOf("A");
    LoaderProbe& b = *probeOf("B");
    EXPECT_EQ(a.log.get(), b.log.get());
    EXPECT_EQ(a.log->enables, 1);  // onEnable once, at the first load of the file
    a.log->level = 12;             // changeable while loaded, seen by every holder
    EXPECT_EQ(b.log->level, 12);
    // Loading from code goes through the same shared object as loading from a scene, so the change
    // to 12 is seen here too.
    EXPECT_EQ(eng::Asset<LogSwitch>::load("data/log_on.json").get(), a.log.get());

    // A copy is a separate object that keeps the path it came from. Changing it to 1 must leave
    // the shared one at 12.
    eng::Asset<LogSwitch> mine = a.log.copy();
    mine->level = 1;
    EXPECT_EQ(b.log->level, 12);
    EXPECT_EQ(mine.path(), "data/log_on.json");

    EXPECT_EQ(probeOf("C")->log->level, 9);
    EXPECT_TRUE(capture.contains("data/other.json: asset \"LogSwitch\" field \"levle\": unknown field; ignored"));
    EXPECT_FALSE(probeOf("D")->log);
    EXPECT_TRUE(capture.contains(
        "field \"LoaderProbe.log\": asset \"data/wrong.json\" is an unknown type Sight, not a LogSwitch"));
    // One for the misspelt key and one for the wrong type; log_on.json is used twice and adds
    // none.
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 2);

    // An empty asset reads as a stand-in with an error line instead of crashing.
    capture.clear();
    // D's asset was refused above, so this reads the default level of 1, and the read itself logs
    // the error counted next.
    EXPECT_EQ(probeOf("D")->log->level, 1);
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1);
}

// Changes made to a shared asset last as long as it is loaded: 30 is seen while the first handle
// is held, and the 4 from the file comes back once the object has been unloaded.
TEST_F(SceneLoading, UnusedAssetsAreReadAfreshOnNextUse) {
    auto first = eng::Asset<LogSwitch>::load("data/log_on.json");
    first->level = 30;
    EXPECT_EQ(eng::Asset<LogSwitch>::load("data/log_on.json")->level, 30);
    // The handle has to be released first; while it is held the asset is in use and the unload
    // would keep it, with level still 30.
    first = {};
    eng::unloadUnusedAssets();
    EXPECT_EQ(eng::Asset<LogSwitch>::load("data/log_on.json")->level, 4);
}

// --- Curves and JSON text ---------------------------------------------------------------------------

TEST(AnimationCurve, HermiteBetweenKeysHeldOutsideZeroWhenEmpty) {
    EXPECT_EQ(eng::AnimationCurve{}.evaluate(0.5f), 0.0f);
    // Rises from 10 to 20 over times 1 to 3, which is 5 per unit of time, so 1.5 gives 12.5.
    // Outside the keys the end values are held and the slope is not carried on.
    const auto line = eng::AnimationCurve::linear(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(line.evaluate(2), 15);
    EXPECT_FLOAT_EQ(line.evaluate(1.5f), 12.5f);
    EXPECT_EQ(line.evaluate(-100), 10);
    EXPECT_EQ(line.evaluate(100), 20);
    EXPECT_EQ(eng::AnimationCurve::constant(0, 1, 7).evaluate(0.3f), 7);

    eng::AnimationCurve ease;  // flat tangents: the smooth step
    // Added in reverse, so addKey has to keep the keys in time order for the evaluation below to
    // work. At 0.25 the smooth step is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    ease.addKey({1, 1});
    ease.addKey({0, 0});
    EXPECT_FLOAT_EQ(ease.evaluate(0.25f), eng::mathf::smoothStep(0, 1, 0.25f));
    eng::AnimationCurve steep;  // tangents scale with the segment length
    // Assigned directly, without addKey, so the keys are given in time order. Both values are 0,
    // the first key leaves with slope 2 and the second is reached with slope -2. At the middle
    // each tangent adds 0.125 * 2 * 2 = 0.5, so the result is 1; without the segment length of 2
    // it would be 0.5.
    steep.keys = {{0, 0, 0, 2}, {2, 0, -2, 0}};
    EXPECT_FLOAT_EQ(steep.evaluate(1), 1.0f);
    eng::AnimationCurve one;
    // With a single key there is no segment to blend over, so its value holds on both sides.
    one.addKey({5, 3});
    EXPECT_EQ(one.evaluate(-1), 3);
    EXPECT_EQ(one.evaluate(9), 3);
}

TEST(JsonWriter, CompactDeterministicTextWithShortestNumbers) {
    eng::JsonWriter w;
    // The float and the double both print as 0.1, since each is written with the fewest digits
    // that read back to the same value of its own type. A float widened to double first would
    // print a long tail of digits.
    w.beginObject().key("a").value(0.1f).key("b").value(0.1).key("c").value(int64_t{1} << 40).key("d").beginArray();
    // JSON has no way to write NaN, so it becomes null, while negative zero keeps its sign.
    w.value(1e21)
        .value(-0.0)
        .value(std::numeric_limits<double>::quiet_NaN())
        .value(true)
        .null()
        .beginObject()
        .endObject();
    w.endArray().key("e\"\n").value("tab\there \\ \x01").endObject();
    EXPECT_EQ(w.str(),
              R"({"a":0.1,"b":0.1,"c":1099511627776,"d":[1e+21,-0,null,true,null,{}],"e\"\n":"tab\there \\ \u0001"})");
    // Empties the writer so that it can start a second document.
    w.clear();
    // A third as a float needs eight digits to read back exactly. 16777217 is 2^24 + 1, which a
    // float cannot hold, so it shows that doubles are not narrowed on the way; being whole, it is
    // printed without a fraction.
    w.beginArray().value(1.0f / 3.0f).value(16777217.0).endArray();
    EXPECT_EQ(w.take(), "[0.33333334,16777217]");
}

}  // namespace
