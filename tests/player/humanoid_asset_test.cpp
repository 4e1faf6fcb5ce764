// The humanoid bodies, their clips and the player's animator controller, as make_humanoid writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "../platform/anim_test_rig.h"
#include "../platform/temp_folder.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "render/clip_event_sink.h"

namespace {

namespace fs = std::filesystem;
using eng::AnimationClip;
using eng::AnimatorController;
using eng::Asset;
using eng::HumanBone;

// METRO_SOURCE_DIR has to be a string literal, since it is joined to "/assets" by literal
// concatenation.
const fs::path kAssets = METRO_SOURCE_DIR "/assets";
// The generator is looked for in the folder of the game binary, so both must be built into the
// same place.
const std::string kGenerator = (fs::path(METRO_GAME_BINARY).parent_path() / "make_humanoid").string();

// Each seed gets its own subfolder, so two runs in one TempFolder do not overwrite each other. The
// check is an EXPECT because GoogleTest's ASSERT macros need a function returning void; after a
// failed run the caller still gets the path.
std::string generate(const test::TempFolder& folder, const std::string& seed) {
    const std::string out = folder.file("seed-" + seed);
    const std::string command = "'" + kGenerator + "' --seed " + seed + " --out '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

TEST(HumanoidGenerator, TheCommittedAssetsAreItsOutputForSeedSeven) {
    // Stops here with the missing path if the tool was not built, rather than failing later on
    // each file.
    ASSERT_TRUE(fs::exists(kGenerator)) << kGenerator;
    test::TempFolder folder;
    const fs::path out = generate(folder, "7");
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), out).generic_string());
    // Without this an empty output folder would let the comparison loop below pass without
    // checking anything.
    ASSERT_FALSE(written.empty());
    // The comparison runs from the generated files to the committed ones, so a committed file that
    // the generator no longer writes goes unnoticed here; the loop over the clips folder covers
    // that direction. Using == inside EXPECT_TRUE makes a mismatch report the path and not the
    // whole text of both files.
    for (const std::string& file : written)
        EXPECT_TRUE(eng::readFileText((out / file).string()) == eng::readFileText((kAssets / file).string()))
            << "assets/" << file << " is not the output of make_humanoid --seed 7";
    // No committed clip is left over from an older generator.
    for (const auto& entry : fs::directory_iterator(kAssets / "anim/clips")) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start, so this is a prefix test; clips with
        // other names are not the generator's and are left alone.
        if (name.rfind("humanoid_", 0) == 0) {
            EXPECT_NE(std::find(written.begin(), written.end(), "anim/clips/" + name), written.end()) << name;
        }
    }
    // The seed dresses the civilian; the officer's uniform stays.
    const fs::path other = generate(folder, "8");
    // The seed must reach the civilian's file: seeds 7 and 8 have to give different text here and
    // identical text for the officer.
    EXPECT_NE(eng::readFileText((out / "anim/civilian_humanoid_body.json").string()),
              eng::readFileText((other / "anim/civilian_humanoid_body.json").string()));
    EXPECT_EQ(eng::readFileText((out / "anim/police_officer_body.json").string()),
              eng::readFileText((other / "anim/police_officer_body.json").string()));
}

// A world with the game's asset folder and an animation system.
class Humanoid : public testing::Test {
protected:
    // The asset root must point at the game's folder before a test loads anything, because tests
    // use paths relative to it, such as "anim/clips/...".
    void SetUp() override {
        eng::registerEngineTypes();
        eng::setAssetRoot(kAssets.string());
    }
    // The asset root is shared by the whole process, so it is put back for the tests that run
    // after this one.
    void TearDown() override { eng::setAssetRoot(savedRoot); }

    // A copy of a body template; the load and the first frame must not warn.
    eng::Animator& spawn(const std::string& file) {
        eng::LogCapture capture;
        eng::GameObject* prototype = loader.loadTemplate("templates/" + file);
        EXPECT_NE(prototype, nullptr) << file;
        // The function returns a reference, so there is nothing to return for a missing template;
        // the EXPECT above has already named the file when the run is aborted.
        if (!prototype) std::abort();
        eng::GameObject& body = world.instantiate(*prototype);
        body.addComponent<game::ClipEventSink>();  // no player here to take the clips' events
        // The tick lies inside the capture's lifetime, so messages from the first frame are
        // checked together with those from loading.
        world.tick(animtest::kFrame);
        for (const eng::LogLine& line : capture.lines())
            if (line.level != eng::LogLevel::Info) ADD_FAILURE() << file << ": " << line.text;
        eng::Animator* animator = body.getComponent<eng::Animator>();
        EXPECT_NE(animator, nullptr) << file;
        if (!animator) std::abort();
        return *animator;
    }

    // Plays one clip alone on the body.
    static void playOnly(eng::Animator& animator, const std::string& clip) {
        // An ASSERT here leaves only this helper, not the calling test, which would go on with the
        // controller the body already had.
        Asset<AnimationClip> asset = Asset<AnimationClip>::load("anim/clips/" + clip);
        ASSERT_TRUE(asset) << clip;
        animator.controller = Asset<AnimatorController>::create(animtest::oneStateController(asset));
        // The controller was swapped under a running animator; rebinding makes it start on the new
        // one, so the callers' next advance counts from the beginning of the clip.
        animator.rebind();
    }

    // Measured in the body's own axes, so results do not depend on where the body stands or faces.
    // The bone must be bound, as the pointer is used without a check; the body test verifies that
    // for each template.
    static eng::Vec3 local(const eng::Animator& animator, HumanBone bone) {
        return animator.transform().inverseTransformPoint(animator.boneTransform(bone)->position());
    }

    // The lowest and highest points of the body's skin as it is posed now, in the body's own axes.
    static std::pair<float, float> skinHeights(eng::Animator& animator) {
        auto* skin = animator.gameObject().getComponent<eng::SkinnedMeshRenderer>();
        EXPECT_NE(skin, nullptr);
        // A body without a usable skin yields 0 for both heights; the EXPECT above records a
        // missing component, but a skin that is not drawable is not reported here.
        if (!skin || !skin->drawable()) return {0, 0};
        // The bone matrices must be brought up to the current pose first, or the loop would
        // measure the skin where it stood at an earlier update.
        skin->updatePose();
        // The start values lie far outside any body height, so the first vertex replaces both of
        // them.
        float low = 1e9f, high = -1e9f;
        for (std::size_t v = 0; v < skin->mesh->positions.size(); ++v) {
            const float y = eng::skinnedPosition(*skin->mesh, skin->boneMatrices().data(), v).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        return {low, high};
    }

    // Initialised when the fixture is constructed, before SetUp changes the root, so it holds the
    // value that TearDown has to restore.
    std::string savedRoot = eng::assetRoot();
    // The world is declared before the animation system and the loader because both are built from
    // it; members are destroyed in reverse order, so it also outlives them.
    eng::World world;
    eng::AnimationSystem animation{world};
    eng::SceneLoader loader{world};
};

struct BodyCase {
    const char* file;
};
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.file; }

// Humanoid already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HumanoidBody : public Humanoid, public testing::WithParamInterface<BodyCase> {};

TEST_P(HumanoidBody, LoadsWithEveryBoneBoundAndStandsAboutOnePointEightMetresTall) {
    eng::Animator& animator = spawn(GetParam().file);
    for (int b = 0; b < eng::kHumanBoneCount; ++b)
        EXPECT_NE(animator.boneTransform(static_cast<HumanBone>(b)), nullptr)
            << eng::humanBoneName(static_cast<HumanBone>(b));
    ASSERT_TRUE(animator.controller);
    EXPECT_EQ(animator.currentStateInfo(0).name, "Locomotion");
    // Idle on its feet: the head a little below 1.8 m, the toes at the ground, the face toward +Z.
    const eng::Vec3 head = local(animator, HumanBone::Head);
    EXPECT_NEAR(head.y, 1.58f, 0.06f);
    EXPECT_NEAR(local(animator, HumanBone::LeftToes).y, 0.02f, 0.02f);
    // The toes must lie at least 8 cm ahead of the foot bone along +Z, which shows that the body
    // faces forward and not backward.
    EXPECT_GT(local(animator, HumanBone::RightToes).z, local(animator, HumanBone::RightFoot).z + 0.08f);
    EXPECT_LT(local(animator, HumanBone::LeftHand).x, 0.0f);  // left-handed axes: the left side is -X
}

// One skinned body on the whole skeleton instead of boxes on the bones.
TEST_P(HumanoidBody, WearsOneSkinnedMeshOfLowPolyDetailOnEveryBone) {
    eng::Animator& animator = spawn(GetParam().file);
    auto* skin = animator.gameObject().getComponent<eng::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_TRUE(skin->drawable());
    // The sizes must agree before the loop below indexes the list by bone number.
    ASSERT_EQ(skin->bones.size(), static_cast<std::size_t>(eng::kHumanBoneCount));
    // The skin's bone list must follow the order of HumanBone and refer to the very objects the
    // animator moves; a skin bound to other objects would not follow the pose.
    for (int b = 0; b < eng::kHumanBoneCount; ++b)
        EXPECT_EQ(skin->bones[static_cast<std::size_t>(b)].get(),
                  &animator.boneTransform(static_cast<HumanBone>(b))->gameObject())
            << eng::humanBoneName(static_cast<HumanBone>(b));
    // The mesh stores three indices per triangle, so the lower limit of 1500 triangles means 4500
    // indices.
    const std::size_t triangles = skin->mesh->triangles.size() / 3;
    EXPECT_GE(triangles, 1500u);
    EXPECT_LE(triangles, 3000u);
    // The lambda is kept in a std::function captured by reference so that it can call itself; it
    // walks the whole hierarchy below the body, however deep.
    std::function<void(const eng::Transform&)> noBoxes = [&](const eng::Transform& t) {
        EXPECT_EQ(t.gameObject().getComponent<eng::MeshRenderer>(), nullptr) << t.gameObject().name();
        for (const eng::Transform* c : t.children()) noBoxes(*c);
    };
    noBoxes(animator.transform());
    // Standing idle, knees a little bent: boots on the ground, the top of the head (or headwear) near 1.8 m.
    const auto [low, high] = skinHeights(animator);
    // The lowest point may be up to 3 cm off the ground level, while the top must lie between 1.72
    // m and 1.9 m, which leaves room for headwear.
    EXPECT_NEAR(low, 0.0f, 0.03f);
    EXPECT_GT(high, 1.72f);
    EXPECT_LT(high, 1.9f);
}

INSTANTIATE_TEST_SUITE_P(Templates, HumanoidBody,
                         testing::Values(BodyCase{"police_officer.json"}, BodyCase{"enemy_humanoid.json"},
                                         BodyCase{"civilian_humanoid.json"}, BodyCase{"police_npc.json"},
                                         BodyCase{"driver_humanoid.json"}));

TEST_F(Humanoid, PlayerControllerHasExactlyTheGameParametersAndStates) {
    Asset<AnimatorController> controller = Asset<AnimatorController>::load("anim/player_controller.json");
    ASSERT_TRUE(controller);
    using Type = eng::AnimatorParameterType;
    const std::map<std::string, Type> expected = {
        {"vertical", Type::Float},  {"horizontal", Type::Float}, {"velocity", Type::Float},
        {"bodyrotation", Type::Float}, {"crouched", Type::Bool}, {"isgrounded", Type::Bool},
        {"jumping", Type::Bool},    {"running", Type::Bool},     {"armed", Type::Bool},
        {"driving", Type::Bool},    {"roll", Type::Trigger},     {"die", Type::Trigger},
        {"reload", Type::Trigger},  {"punch", Type::Trigger},    {"pullbolt", Type::Trigger}};
    std::map<std::string, Type> actual;
    for (const eng::AnimatorParameter& p : controller->parameters) actual[p.name] = p.type;
    EXPECT_EQ(actual, expected);
    // A map keeps one entry per name, so a parameter declared twice would pass the comparison
    // above; comparing the counts catches it.
    EXPECT_EQ(controller->parameters.size(), expected.size());

    // The loop below indexes the layers by the rows of the expected table, so a controller with
    // fewer layers has to stop the test here.
    ASSERT_EQ(controller->layers.size(), 2u);
    const std::vector<std::vector<std::string>> states = {
        {"Locomotion", "Armed Locomotion", "Crouch", "Jump", "Air", "Land", "Roll", "Punch Right", "Punch Left",
         "Punch Up", "Die", "Driving", "Get Up From Belly", "Get Up From Back"},
        {"Armed Idle", "Reload", "Pull Bolt"}};
    for (size_t l = 0; l < states.size(); ++l) {
        std::vector<std::string> names;
        for (const eng::AnimatorState& s : controller->layers[l].states) {
            names.push_back(s.name);
            // Every motion has its clips.
            if (s.motion == eng::MotionKind::Clip) {
                // Only states that play a single clip need one of their own; blend states are
                // checked through their children on the next step.
                EXPECT_TRUE(s.clip) << s.name;
            }
            for (const eng::BlendChild& c : s.children) EXPECT_TRUE(c.clip) << s.name;
            for (const eng::AnimatorTransition& t : s.transitions) {
                // Each blend must last between 0.1 s and 0.25 s: shorter ones would show as a
                // snap, longer ones would delay the new state.
                EXPECT_GE(t.duration, 0.1f) << s.name << " -> " << t.destination;
                EXPECT_LE(t.duration, 0.25f) << s.name << " -> " << t.destination;
            }
        }
        // Vector equality also compares the order, so moving a state within its layer fails here
        // as much as adding or renaming one.
        EXPECT_EQ(names, states[l]);
    }
    // The upper-body layer starts without influence, so something has to raise its weight before
    // its states show; the controller test below does so itself. The mask starts at the spine,
    // which leaves hips and legs to the base layer.
    EXPECT_EQ(controller->layers[1].weight, 0.0f);
    EXPECT_EQ(controller->layers[1].mask, std::vector<std::string>{"Hips/Spine"});
}

// One row: the parameters to set on a freshly spawned officer, and the layer and state they must
// lead to.
struct Drive {
    const char* name;
    std::function<void(eng::Animator&)> set;
    int layer;
    const char* state;
};
void PrintTo(const Drive& d, std::ostream* os) { *os << d.name; }

class HumanoidController : public Humanoid, public testing::WithParamInterface<Drive> {};

TEST_P(HumanoidController, ParametersLeadToTheirStatesWithinAQuarterSecond) {
    eng::Animator& animator = spawn("police_officer.json");
    // The asset gives layer 1 a weight of 0, so it is raised to full for the reload and bolt
    // cases.
    animator.setLayerWeight(1, 1);
    GetParam().set(animator);
    for (int i = 0; i < 15; ++i) world.tick(animtest::kFrame);
    const int layer = GetParam().layer;
    // During a blend the current state is still the one being left, so the state being entered
    // counts as reached.
    const eng::AnimatorStateInfo info =
        animator.isInTransition(layer) ? animator.nextStateInfo(layer) : animator.currentStateInfo(layer);
    EXPECT_EQ(info.name, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Player, HumanoidController,
    testing::Values(Drive{"armed", [](eng::Animator& a) { a.setBool("armed", true); }, 0, "Armed Locomotion"},
                    Drive{"crouched", [](eng::Animator& a) { a.setBool("crouched", true); }, 0, "Crouch"},
                    Drive{"airborne", [](eng::Animator& a) { a.setBool("isgrounded", false); }, 0, "Air"},
                    Drive{"jumping",
                          [](eng::Animator& a) {
                              // A jump needs both values: with isgrounded false alone the expected
                              // state is Air, as in the row above.
                              a.setBool("jumping", true);
                              a.setBool("isgrounded", false);
                          },
                          0, "Jump"},
                    Drive{"roll", [](eng::Animator& a) { a.setTrigger("roll"); }, 0, "Roll"},
                    Drive{"punch", [](eng::Animator& a) { a.setTrigger("punch"); }, 0, "Punch Right"},
                    Drive{"driving", [](eng::Animator& a) { a.setBool("driving", true); }, 0, "Driving"},
                    Drive{"die", [](eng::Animator& a) { a.setTrigger("die"); }, 0, "Die"},
                    Drive{"reload", [](eng::Animator& a) { a.setTrigger("reload"); }, 1, "Reload"},
                    Drive{"pullbolt", [](eng::Animator& a) { a.setTrigger("pullbolt"); }, 1, "Pull Bolt"}));

// Triggers and flags that lead out of Locomotion in the controller test are all raised here after
// the death, so a transition leaving Die by one of them would show up in the state or in the final
// pose.
TEST_F(Humanoid, DyingIsFinalAndEndsLyingOnTheGround) {
    eng::Animator& animator = spawn("police_officer.json");
    animator.setTrigger("die");
    // These ticks let the death begin before the other parameters are set, so they meet a body
    // that is already dying.
    for (int i = 0; i < 30; ++i) world.tick(animtest::kFrame);
    // Nothing the player does afterwards gets the body up again.
    animator.setTrigger("roll");
    animator.setTrigger("punch");
    animator.setBool("armed", true);
    animator.setBool("isgrounded", false);
    animator.setBool("driving", true);
    // Long enough for the fall to finish; the heights below are those of the resting pose and not
    // of a body on its way down.
    for (int i = 0; i < 150; ++i) world.tick(animtest::kFrame);
    EXPECT_EQ(animator.currentStateInfo(0).name, "Die");
    EXPECT_FALSE(animator.isInTransition(0));
    // Hips, chest and head each have their own limit, so a body left sitting or kneeling fails
    // even if one of them is low.
    EXPECT_LT(local(animator, HumanBone::Hips).y, 0.25f);
    EXPECT_LT(local(animator, HumanBone::Head).y, 0.35f);
    EXPECT_LT(local(animator, HumanBone::Chest).y, 0.3f);
    EXPECT_LT(skinHeights(animator).second, 0.6f) << "the skin lies down with the bones";
}

// The limits are shares of the length, so they hold when a clip is retimed: 0.75 to 0.95 of a 2 s
// clip allows 1.5 s to 1.9 s.
struct EventCase {
    const char* clip;
    const char* function;
    float from, to;  // where in the clip it fires, as a share of its length
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.clip << " " << c.function; }

class HumanoidEvent : public Humanoid, public testing::WithParamInterface<EventCase> {};

TEST_P(HumanoidEvent, FiresOnceAtItsMoment) {
    const EventCase& c = GetParam();
    Asset<AnimationClip> clip = Asset<AnimationClip>::load(std::string("anim/clips/") + c.clip);
    ASSERT_TRUE(clip);
    int found = 0;
    for (const eng::AnimationEvent& e : clip->events) {
        // A clip can carry several events, such as "roll" and "rollout"; only those with the name
        // under test are counted.
        if (e.function != c.function) continue;
        ++found;
        EXPECT_GE(e.time, c.from * clip->length);
        EXPECT_LE(e.time, c.to * clip->length);
    }
    // Exactly one match is required: a missing event gives 0, and a duplicate, which would call
    // its receiver twice in one play, gives 2.
    EXPECT_EQ(found, 1);
}

INSTANTIATE_TEST_SUITE_P(Clips, HumanoidEvent,
                         testing::Values(EventCase{"humanoid_roll.json", "roll", 0, 0.15f},
                                         EventCase{"humanoid_roll.json", "rollout", 0.75f, 1},
                                         EventCase{"humanoid_punch_right.json", "Rpunch", 0.3f, 0.5f},
                                         EventCase{"humanoid_punch_left.json", "Lpunch", 0.3f, 0.5f},
                                         EventCase{"humanoid_punch_up.json", "uppunch", 0.3f, 0.5f},
                                         EventCase{"humanoid_punch_right.json", "nomove", 0, 0.1f},
                                         EventCase{"humanoid_punch_right.json", "move", 0.6f, 1},
                                         EventCase{"humanoid_reload.json", "reload", 0.75f, 0.95f},
                                         EventCase{"humanoid_reload.json", "ik", 0.85f, 1},
                                         EventCase{"humanoid_pull_bolt.json", "bulletcasing", 0.2f, 0.6f},
                                         EventCase{"humanoid_get_up_from_belly.json", "move", 0.85f, 1},
                                         EventCase{"humanoid_get_up_from_back.json", "move", 0.85f, 1}));

struct GaitCase {
    const char* clip;
    eng::Vec3 velocity;  // of the body, in its own axes, m/s
};
void PrintTo(const GaitCase& c, std::ostream* os) { *os << c.clip; }

class HumanoidGait : public Humanoid, public testing::WithParamInterface<GaitCase> {};

// A foot counts as planted while its toes are at their lowest; planted toes must travel back under the body
// at the body's speed (relative to the hips), so in the world they stand still.
TEST_P(HumanoidGait, PlantedFeetMoveBackAtTheBodySpeed) {
    const GaitCase& c = GetParam();
    eng::Animator& animator = spawn("police_officer.json");
    playOnly(animator, c.clip);
    const float period = Asset<AnimationClip>::load(std::string("anim/clips/") + c.clip)->length;
    // Steps of 1/240 s give enough samples within the short time a foot is planted, and advancing
    // the animator directly needs no world tick.
    constexpr float dt = 1.0f / 240;
    const int steps = static_cast<int>(period / dt);
    // The second foot is sampled from wherever the first pass left the looping clip; that does no
    // harm, since each pass covers about one whole cycle.
    for (HumanBone toes : {HumanBone::LeftToes, HumanBone::RightToes}) {
        std::vector<eng::Vec3> path;
        for (int i = 0; i <= steps; ++i) {
            // The first call advances by 0 so that the pose at the starting moment is sampled as
            // well.
            animator.advance(i == 0 ? 0 : dt);
            const eng::Vec3 hips = local(animator, HumanBone::Hips);
            // Only x and z of the hips are subtracted; y stays measured from the root, because the
            // ground test below needs the true height.
            path.push_back(local(animator, toes) - eng::Vec3{hips.x, 0, hips.z});
        }
        float lowest = path.front().y;
        for (const eng::Vec3& p : path) lowest = std::min(lowest, p.y);
        EXPECT_NEAR(lowest, 0.02f, 0.015f) << "the toes reach the ground";
        eng::Vec3 travel;
        float planted = 0;
        for (size_t i = 1; i < path.size(); ++i) {
            // Both ends of a step must be within 1 cm of the lowest point, so the swing and the
            // steps that lift off or touch down do not blur the measured speed.
            if (path[i].y > lowest + 0.01f || path[i - 1].y > lowest + 0.01f) continue;
            travel += path[i] - path[i - 1];
            planted += dt;
        }
        // Besides requiring ground contact, for example more than 0.18 s in a 0.9 s cycle, this
        // keeps the division below from running with no planted time.
        ASSERT_GT(planted, 0.2f * period) << "a foot stays on the ground for part of the cycle";
        const eng::Vec3 speed = travel / planted;
        // The sign is reversed because a planted foot moves backward relative to the hips. At 1.5
        // m/s the slack is 0.12 * 1.5 + 0.05 = 0.23 m/s, so speed.z has to lie between -1.73 and
        // -1.27.
        EXPECT_NEAR(speed.x, -c.velocity.x, 0.12f * eng::length(c.velocity) + 0.05f);
        EXPECT_NEAR(speed.z, -c.velocity.z, 0.12f * eng::length(c.velocity) + 0.05f);
    }
}

// Velocities follow the body's axes, +Z forward and -X left, so walking back is negative in z and
// walking left is negative in x.
INSTANTIATE_TEST_SUITE_P(Clips, HumanoidGait,
                         testing::Values(GaitCase{"humanoid_walk.json", {0, 0, 1.5f}},
                                         GaitCase{"humanoid_run.json", {0, 0, 4.5f}},
                                         GaitCase{"humanoid_walk_lean_right.json", {0, 0, 1.5f}},
                                         GaitCase{"humanoid_crouch_walk.json", {0, 0, 1.5f}},
                                         GaitCase{"humanoid_armed_run_forward.json", {0, 0, 3}},
                                         GaitCase{"humanoid_armed_walk_back.json", {0, 0, -1.5f}},
                                         GaitCase{"humanoid_armed_walk_left.json", {-1.5f, 0, 0}},
                                         GaitCase{"humanoid_armed_run_right.json", {3, 0, 0}}));

struct ClipCase {
    const char* clip;
    bool loop;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.clip; }

class HumanoidClip : public Humanoid, public testing::WithParamInterface<ClipCase> {};

// Every clip the game plays: a sane length, looping or not as its use needs, no recoil event (the weapon
// kicks by itself), and at no moment a body part sunk into the floor.
TEST_P(HumanoidClip, IsThereWithItsLoopingAndKeepsTheBodyAboveTheFloor) {
    const ClipCase& c = GetParam();
    const Asset<AnimationClip> clip = Asset<AnimationClip>::load(std::string("anim/clips/") + c.clip);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->loop, c.loop);
    EXPECT_GE(clip->length, 0.25f);
    EXPECT_LE(clip->length, 4.0f);
    for (const eng::AnimationEvent& e : clip->events) EXPECT_NE(e.function, "WeaponRecoil");
    eng::Animator& animator = spawn("police_officer.json");
    playOnly(animator, c.clip);
    // Twelve steps give thirteen poses, because the loop includes both 0 and 12.
    constexpr int kSamples = 12;
    for (int i = 0; i <= kSamples; ++i) {
        // The factor 0.999 ends the last sample just short of the clip's length, at 0.999 of it,
        // so a looping clip does not wrap round to its first pose and leave its end unchecked.
        animator.advance(i == 0 ? 0 : clip->length / kSamples * 0.999f);
        // Up to 3 cm below the floor is accepted; the check uses the skin's vertices, so it also
        // sees parts that reach lower than any bone.
        EXPECT_GT(skinHeights(animator).first, -0.03f) << "at " << i << "/" << kSamples << " of the clip";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clips, HumanoidClip,
    testing::Values(
        ClipCase{"humanoid_idle.json", true}, ClipCase{"humanoid_walk.json", true}, ClipCase{"humanoid_run.json", true},
        ClipCase{"humanoid_sprint.json", true}, ClipCase{"humanoid_slide.json", true},
        ClipCase{"humanoid_crouch_idle.json", true}, ClipCase{"humanoid_crouch_walk.json", true},
        ClipCase{"humanoid_jump.json", false}, ClipCase{"humanoid_fall.json", true},
        ClipCase{"humanoid_land.json", false}, ClipCase{"humanoid_roll.json", false},
        ClipCase{"humanoid_punch_left.json", false}, ClipCase{"humanoid_punch_right.json", false},
        ClipCase{"humanoid_punch_up.json", false}, ClipCase{"humanoid_armed_idle.json", true},
        ClipCase{"humanoid_pistol_aim.json", true}, ClipCase{"humanoid_pistol_fire.json", false},
        ClipCase{"humanoid_rifle_aim.json", true}, ClipCase{"humanoid_rifle_fire.json", false},
        ClipCase{"humanoid_reload.json", false}, ClipCase{"humanoid_pull_bolt.json", false},
        ClipCase{"humanoid_pick_up.json", false}, ClipCase{"humanoid_hit_front.json", false},
        ClipCase{"humanoid_hit_back.json", false}, ClipCase{"humanoid_hit_left.json", false},
        ClipCase{"humanoid_hit_right.json", false}, ClipCase{"humanoid_death_forward.json", false},
        ClipCase{"humanoid_death_backward.json", false}, ClipCase{"humanoid_get_up_from_belly.json", false},
        ClipCase{"humanoid_get_up_from_back.json", false}, ClipCase{"humanoid_surprised.json", false},
        ClipCase{"humanoid_look_around.json", true}, ClipCase{"humanoid_cover_idle.json", true},
        ClipCase{"humanoid_sniper_idle.json", true}, ClipCase{"humanoid_sniper_breath.json", true},
        ClipCase{"humanoid_car_open_door.json", false}, ClipCase{"humanoid_car_throw_out.json", false},
        ClipCase{"humanoid_car_sit.json", false}, ClipCase{"humanoid_car_close_door.json", false},
        ClipCase{"humanoid_drive_car.json", true}, ClipCase{"humanoid_car_get_out.json", false},
        ClipCase{"humanoid_car_shut_door.json", false}, ClipCase{"humanoid_bike_get_on.json", false},
        ClipCase{"humanoid_drive_bike.json", true}, ClipCase{"humanoid_bike_get_off.json", false}));

// The ragdoll hands the body to these clips where it lies; they must leave it standing over the root as the
// idle does, the head up, so the blend back into locomotion does not jump.
TEST_F(Humanoid, GetUpClipsEndStandingLikeTheIdle) {
    eng::Animator& animator = spawn("police_officer.json");
    playOnly(animator, "humanoid_idle.json");
    // Advancing by 0 applies the clip's first pose without moving time on, so the bones can be
    // read straight away.
    animator.advance(0);
    const eng::Vec3 idleHips = local(animator, HumanBone::Hips);
    for (const char* clip : {"humanoid_get_up_from_belly.json", "humanoid_get_up_from_back.json"}) {
        playOnly(animator, clip);
        animator.advance(0);
        EXPECT_LT(local(animator, HumanBone::Hips).y, 0.3f) << clip << " starts lying";
        // Five seconds is past the end of either clip, as the clip test above allows no more than
        // 4 s; they do not loop, so the pose read next is the final one.
        animator.advance(5);
        const eng::Vec3 hips = local(animator, HumanBone::Hips);
        EXPECT_NEAR(hips.y, idleHips.y, 0.03f) << clip;
        EXPECT_NEAR(hips.x, idleHips.x, 0.05f) << clip;
        EXPECT_NEAR(hips.z, idleHips.z, 0.05f) << clip;
        EXPECT_GT(local(animator, HumanBone::Head).y, 1.5f) << clip;
    }
}

struct TravelCase {
    const char* clip;
    eng::Vec3 distance;  // where the root goes over one play of the clip, in the body's own axes
};
void PrintTo(const TravelCase& c, std::ostream* os) { *os << c.clip; }

class HumanoidTravel : public Humanoid, public testing::WithParamInterface<TravelCase> {};

// The clips play in place; their root motion moves the owner only when the animator applies it.
TEST_P(HumanoidTravel, RootMotionMovesTheOwnerOnlyWhenApplied) {
    const TravelCase& c = GetParam();
    const float length = Asset<AnimationClip>::load(std::string("anim/clips/") + c.clip)->length;
    // A new body is spawned for each of the two settings, so the second run does not inherit
    // movement or time from the first.
    for (bool apply : {true, false}) {
        eng::Animator& animator = spawn("police_officer.json");
        playOnly(animator, c.clip);
        animator.applyRootMotion = apply;
        eng::Transform& owner = animator.transform();
        // The owner is placed away from the origin after spawning, so a clip that pinned it to the
        // origin would show up as a large movement.
        owner.setPosition({5, 0, 5});
        // Rounding to the nearest frame matters because the division may land just under a whole
        // number: 53.999 must give 54 frames, where truncation would drop one.
        const int frames = static_cast<int>(std::lround(length / animtest::kFrame));
        for (int i = 0; i < frames; ++i) world.tick(animtest::kFrame);
        // A difference of positions is a direction, so it is turned into the body's axes without
        // its position being subtracted again.
        const eng::Vec3 moved = owner.inverseTransformDirection(owner.position() - eng::Vec3{5, 0, 5});
        const eng::Vec3 expected = apply ? c.distance : eng::Vec3{};
        EXPECT_NEAR(moved.x, expected.x, 0.05f) << (apply ? "applied" : "not applied");
        // Height is held to 1 cm, tighter than the 5 cm for x and z, since none of the rows
        // expects vertical travel.
        EXPECT_NEAR(moved.y, expected.y, 0.01f) << (apply ? "applied" : "not applied");
        EXPECT_NEAR(moved.z, expected.z, 0.05f) << (apply ? "applied" : "not applied");
        // The body is removed before the next round so that two officers never share the world.
        world.destroy(animator.gameObject());
    }
}

// Hits push away from the blow: one from the front moves the body back by 0.25 m, one from the
// left moves it toward +X. The walk's 1.35 m at the gait test's 1.5 m/s corresponds to a cycle of
// 0.9 s.
INSTANTIATE_TEST_SUITE_P(Clips, HumanoidTravel,
                         testing::Values(TravelCase{"humanoid_roll.json", {0, 0, 3.3f}},
                                         TravelCase{"humanoid_walk.json", {0, 0, 1.35f}},
                                         TravelCase{"humanoid_armed_walk_left.json", {-0.78f, 0, 0}},
                                         TravelCase{"humanoid_hit_front.json", {0, 0, -0.25f}},
                                         TravelCase{"humanoid_hit_left.json", {0.25f, 0, 0}},
                                         TravelCase{"humanoid_get_up_from_belly.json", {0, 0, 0}}));

}  // namespace
