// SceneTemplateTest: a hidden, never-started prototype per file, spawned copies with references remapped into the
// copy, and template instances placed by scene files with overrides.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/math/math.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "temp_folder.h"

namespace {

// Tests how a template file becomes a hidden prototype and how live copies are made from it. The
// fixture registers the component types, points the asset root at a temporary folder and writes
// two template files there, after which SceneLoader parses them into a World. Prototypes stay in
// that world, inactive, while World::instantiate and scene files make the active copies.
// References inside a prototype must point into the new copy, and references to other templates
// must stay as they are. The counters in Crate show which callbacks ran on which object.
struct Hinge {
    eng::Ref<eng::GameObject> pivot;
    float stiffness = 1;
};

// Has one field for each way a reference can be held: an object, a component, another template, a
// list and a nested record. The three counters are not registered in SetUp, so template data
// cannot set them.
struct Crate : eng::Component {
    int hp = 1;
    eng::Ref<eng::GameObject> lid;
    eng::Ref<Crate> self;
    eng::Ref<eng::GameObject> outside;
    std::vector<eng::Ref<eng::GameObject>> parts;
    Hinge hinge;
    int awakes = 0, starts = 0, validations = 0;  // not settings
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    void onValidate() override { ++validations; }
};

struct Sticker : eng::Component {};

// Reference paths start at the root's own name, as in "Crate/Lid". Lid carries a second Crate,
// disabled and with hp 2, so a mix-up with the root's hp 5 shows in the tests.
constexpr const char* kCrateTemplate = R"({"objects": [{"name": "Crate", "tag": "Prop", "position": [0, 1, 0],
  "components": [{"type": "Crate", "hp": 5, "lid": "Crate/Lid", "self": {"path": "Crate", "component": "Crate"},
                  "outside": {"template": "templates/bolt.json"}, "parts": ["Crate/Lid", "Crate/Shard"],
                  "hinge": {"pivot": "Crate/Lid", "stiffness": 3}}],
  "children": [{"name": "Lid", "components": [{"type": "Crate", "hp": 2, "enabled": false}]},
               {"name": "Shard", "active": false}]}]})";

// The first root changes name, position and hp and adds a Sticker; the second changes nothing but
// adds a child. Watcher refers to the first by its id and to the template by its file, which must
// give two different objects.
constexpr const char* kPlacedCrates = R"({"objects": [
      {"id": "first", "template": "templates/crate.json", "name": "CrateA", "position": [5, 0, 0],
       "components": [{"type": "Crate", "hp": 9}, {"type": "Sticker"}]},
      {"template": "templates/crate.json", "children": [{"name": "Extra"}]},
      {"name": "Watcher",
       "components": [{"type": "Crate", "lid": "first", "outside": {"template": "templates/crate.json"}}]}
    ]})";

class SceneTemplateTest : public ::testing::Test {
protected:
    // Types are registered before any test loads a file that names them. The templates folder has
    // to be created first, because opening an output stream does not create missing directories.
    void SetUp() override {
        eng::registerType<Crate>("Crate")
            .field<&Crate::hp>("hp")
            .field<&Crate::lid>("lid")
            .field<&Crate::self>("self")
            .field<&Crate::outside>("outside")
            .field<&Crate::parts>("parts")
            .field<&Crate::hinge>("hinge");
        eng::registerRecord<Hinge>("Hinge").field<&Hinge::pivot>("pivot").field<&Hinge::stiffness>("stiffness");
        eng::registerType<Sticker>("Sticker");
        eng::setAssetRoot(folder.path().string());
        std::filesystem::create_directories(folder.path() / "templates");
        folder.write("templates/crate.json", kCrateTemplate);
        folder.write("templates/bolt.json", R"({"objects": [{"name": "Bolt"}]})");
    }
    // The asset root is shared beyond this fixture, and the folder it points at is deleted with
    // the fixture.
    void TearDown() override { eng::setAssetRoot(savedRoot); }

    eng::GameObject& crateTemplate() {
        eng::GameObject* prototype = loader.loadTemplate("templates/crate.json");
        EXPECT_NE(prototype, nullptr);
        return *prototype;
    }
    // The object must have a Crate, since the result is dereferenced at once; child() likewise
    // needs a name that exists.
    static Crate& crateOf(const eng::GameObject& o) { return *o.getComponent<Crate>(); }
    static eng::GameObject& child(const eng::GameObject& o, const char* name) {
        return o.transform().find(name)->gameObject();
    }

    // Read while the fixture is constructed, so it holds the root from before SetUp changes it.
    std::string savedRoot = eng::assetRoot();
    test::TempFolder folder;
    eng::World world;
    // Declared after world, so it is built on a finished world and destroyed before it.
    eng::SceneLoader loader{world};
};

TEST_F(SceneTemplateTest, PrototypeIsHiddenInactiveNeverStartedKeptAcrossLoadsAndParsedOnce) {
    eng::GameObject& prototype = crateTemplate();
    EXPECT_EQ(loader.loadTemplate("templates/crate.json"), &prototype);
    folder.write("templates/crate.json", R"({"objects": [{"name": "Changed"}]})");
    EXPECT_EQ(loader.loadTemplate("templates/crate.json"), &prototype);  // cached: the file is not read again

    EXPECT_FALSE(prototype.activeInHierarchy());
    // The hidden flag is checked on the prototype's parent: prototypes hang under a hidden holder
    // object.
    EXPECT_NE(prototype.transform().parent()->gameObject().flags() & eng::kHidden, 0u);
    // Neither lookup by name nor lookup by type may return a prototype, or game code could pick up
    // an object that never runs.
    EXPECT_EQ(world.find("Crate"), nullptr);
    EXPECT_EQ(world.findObjectOfType<Crate>(), nullptr);
    // Unloading the scene must leave the prototype alive, and three ticks must not wake or start
    // it.
    world.unloadSceneObjects();
    for (int i = 0; i < 3; ++i) world.tick(1.0 / 60);
    ASSERT_EQ(loader.loadTemplate("templates/crate.json"), &prototype);
    EXPECT_EQ(crateOf(prototype).awakes, 0);
    EXPECT_EQ(crateOf(prototype).starts, 0);
    // Validation does run on a prototype, once when its fields are loaded, although awake and
    // start do not.
    EXPECT_EQ(crateOf(prototype).validations, 1);
    EXPECT_EQ(crateOf(prototype).hp, 5);
}

TEST_F(SceneTemplateTest, SpawnedCopyPointsInsideItselfAndKeepsOutsideReferences) {
    eng::GameObject& prototype = crateTemplate();
    // An explicit pose replaces the template's position, while the second copy, given none, keeps
    // (0, 1, 0).
    eng::GameObject& copy = world.instantiate(prototype, {4, 0, 0}, eng::Quat::identity());
    eng::GameObject& second = world.instantiate(prototype);

    EXPECT_TRUE(copy.activeInHierarchy());
    // The copy must not inherit anything that hides the prototype.
    EXPECT_EQ(copy.flags(), 0u);
    EXPECT_EQ(copy.tag(), "Prop");
    EXPECT_EQ(copy.transform().position(), eng::Vec3(4, 0, 0));
    EXPECT_EQ(second.transform().position(), eng::Vec3(0, 1, 0));
    EXPECT_EQ(world.find("Crate"), &copy);

    const Crate& c = crateOf(copy);
    EXPECT_EQ(c.hp, 5);
    EXPECT_EQ(c.lid.get(), &child(copy, "Lid"));
    EXPECT_EQ(c.self.get(), &c);
    // The bolt is not part of the crate's tree, so there is nothing in the copy to remap to; the
    // reference still leads to the one cached bolt prototype.
    EXPECT_EQ(c.outside.get(), loader.loadTemplate("templates/bolt.json"));
    // Lists and records carry their references into the copy too.
    ASSERT_EQ(c.parts.size(), 2u);
    EXPECT_EQ(c.parts[1].get(), &child(copy, "Shard"));
    EXPECT_EQ(c.hinge.pivot.get(), &child(copy, "Lid"));
    EXPECT_FLOAT_EQ(c.hinge.stiffness, 3);
    EXPECT_EQ(crateOf(second).lid.get(), &child(second, "Lid"));
    EXPECT_EQ(crateOf(prototype).lid.get(), &child(prototype, "Lid"));  // the prototype is untouched
    EXPECT_EQ(crateOf(prototype).self.get(), &crateOf(prototype));

    // A disabled component and an inactive child keep those states in the copy, even though the
    // copy's root becomes active.
    EXPECT_FALSE(crateOf(child(copy, "Lid")).enabled());
    EXPECT_FALSE(child(copy, "Shard").activeSelf());
    // Awake has run by the time instantiate returns; start waits for the next tick.
    EXPECT_EQ(c.awakes, 1);
    world.tick(1.0 / 60);
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(crateOf(prototype).starts, 0);
}

TEST_F(SceneTemplateTest, SceneInstancesTakeOverridesJoinTheLoadAndCanBeReferenced) {
    const auto scene = eng::SceneLoader::parse(kPlacedCrates, "scenes/crates.json");
    ASSERT_TRUE(scene);
    eng::LogCapture capture;
    const auto roots = loader.instantiate(*scene);
    // Overrides, added children and references by id must all resolve without a single log line.
    EXPECT_TRUE(capture.lines().empty());
    ASSERT_EQ(roots.size(), 3u);

    eng::GameObject& a = *roots[0];
    EXPECT_EQ(a.name(), "CrateA");
    EXPECT_EQ(a.transform().localPosition(), eng::Vec3(5, 0, 0));
    EXPECT_EQ(crateOf(a).hp, 9);
    EXPECT_EQ(crateOf(a).lid.get(), &child(a, "Lid"));
    EXPECT_NE(a.getComponent<Sticker>(), nullptr);
    // The hp override belongs to the root's Crate, so the Crate on Lid keeps the template's 2.
    EXPECT_EQ(crateOf(child(a, "Lid")).hp, 2);
    EXPECT_FALSE(crateOf(child(a, "Lid")).enabled());
    // Template values and overrides together count as one load: one awake and one validation, not
    // one for each layer.
    EXPECT_EQ(crateOf(a).awakes, 1);
    EXPECT_EQ(crateOf(a).validations, 1);

    eng::GameObject& b = *roots[1];
    EXPECT_EQ(b.name(), "Crate");
    EXPECT_EQ(crateOf(b).hp, 5);
    EXPECT_NE(b.transform().find("Extra"), nullptr);

    const Crate& watcher = crateOf(*roots[2]);
    // The id "first" finds the placed instance even though its name is now CrateA.
    EXPECT_EQ(watcher.lid.get(), &a);
    // A template reference gives the shared prototype itself and spawns nothing, so its awake
    // count stays 0.
    EXPECT_EQ(watcher.outside.get(), &crateTemplate());
    EXPECT_EQ(crateOf(crateTemplate()).awakes, 0);
}

TEST_F(SceneTemplateTest, TemplateThatContainsItselfOrHasNoRootIsRefused) {
    folder.write("templates/loop.json",
                 R"({"objects": [{"name": "Loop", "children": [{"template": "templates/loop.json"}]}]})");
    folder.write("templates/empty.json", R"({"objects": []})");
    folder.write("templates/pair.json", R"({"objects": [{"name": "One"}, {"name": "Two"}]})");
    eng::LogCapture capture;
    eng::GameObject* loop = loader.loadTemplate("templates/loop.json");
    ASSERT_NE(loop, nullptr);
    // Only the inner reference to the file being loaded is dropped; the outer object still loads,
    // without that child.
    EXPECT_EQ(loop->transform().childCount(), 0);
    EXPECT_TRUE(capture.contains("templates/loop.json: a template cannot contain itself; not loaded"));
    EXPECT_EQ(loader.loadTemplate("templates/empty.json"), nullptr);
    EXPECT_TRUE(capture.contains("templates/empty.json: a template needs one root object; nothing loaded"));
    eng::GameObject* pair = loader.loadTemplate("templates/pair.json");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->name(), "One");
    // Two roots less the one that is used leaves 1 in the message.
    EXPECT_TRUE(capture.contains("templates/pair.json: a template has one root object; the other 1 ignored"));
    // The totals cover all three loads, so an additional error or warning fails the test too.
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 2);
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 2);
}

}  // namespace
