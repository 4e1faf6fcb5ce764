// The player's guns as shipped: the generator wrote the committed templates and sounds, every gun loads
// cleanly with its muzzle, grip, slide, sounds and pick-up copy, and ten quick shots at 20 m group tightly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "game_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "weapon_range.h"

namespace {

namespace fs = std::filesystem;
using game::WeaponAimMode;
using game::WeaponFireMode;

// Checks the shipped guns from their files up to their shooting. One test runs the generator into
// a temporary folder and compares its output with the committed assets. The others load each gun's
// hand and pick-up templates into a range world, inspect the parts and settings, and fire a copy
// at the wall. The same gun table feeds the file list and the parameterised tests, so a new entry
// is covered by all of them.
struct GunCase {
    std::string stem;
    WeaponFireMode mode;
    WeaponAimMode aim;
};

void PrintTo(const GunCase& c, std::ostream* os) { *os << c.stem; }

// The stem becomes part of the file paths and also the test name, so it may hold only letters,
// digits and underscores.
const std::vector<GunCase> kGuns = {
    {"pistol", WeaponFireMode::SemiAuto, WeaponAimMode::CameraApproach},
    {"assault_rifle", WeaponFireMode::Auto, WeaponAimMode::CameraApproach},
    {"shotgun", WeaponFireMode::Shotgun, WeaponAimMode::CameraApproach},
    {"sniper_ranger", WeaponFireMode::BoltAction, WeaponAimMode::Scope},
    {"sniper_sandstorm", WeaponFireMode::BoltAction, WeaponAimMode::Scope},
    {"sniper_woodland", WeaponFireMode::BoltAction, WeaponAimMode::Scope},
    {"sniper_titan", WeaponFireMode::BoltAction, WeaponAimMode::Scope},
};

// Two shared templates and three files per gun, so seven guns give 2 + 7 x 3 = 23 paths, relative
// to the asset root.
std::vector<std::string> generatedFiles() {
    std::vector<std::string> files = {"templates/muzzle_flash.json", "templates/casing.json"};
    for (const GunCase& gun : kGuns) {
        files.push_back("templates/gun_" + gun.stem + ".json");
        files.push_back("templates/gun_" + gun.stem + "_pickup.json");
        files.push_back("audio/gun_" + gun.stem + "_shot.wav");
    }
    return files;
}

TEST(GunGenerator, CommittedGunFilesAreItsOutput) {
    // The generator is expected in the same build folder as the game binary, so it has to be built
    // before this test runs.
    const std::string generator = (fs::path(METRO_GAME_BINARY).parent_path() / "make_guns").string();
    ASSERT_TRUE(fs::exists(generator)) << generator;
    test::TempFolder out;
    fs::create_directories(out.path() / "templates");
    fs::create_directories(out.path() / "audio");
    // The single quotes keep paths with spaces in one piece for the shell, and the generator's own
    // output is discarded.
    const std::string command = "'" + generator + "' '" + out.path().string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const std::string& file : generatedFiles()) {
        const auto fresh = eng::readFileText(out.file(file));
        const auto committed = eng::readFileText(std::string(METRO_SOURCE_DIR "/assets/") + file);
        // Both reads must have succeeded before the optionals are dereferenced below.
        ASSERT_TRUE(fresh.has_value()) << file;
        ASSERT_TRUE(committed.has_value()) << file;
        // Compared inside EXPECT_TRUE so that a mismatch names the file instead of printing two
        // whole sound files or templates.
        EXPECT_TRUE(*fresh == *committed) << file << " is not the output of make_guns";
    }
}

// The shipped gun templates, loaded into the range world.
class GunTemplates : public testing::TestWithParam<GunCase> {
protected:
    // The asset root comes first because the settings and templates are read from under it, and
    // the game's types are registered before the templates that use them are loaded.
    void SetUp() override {
        eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
        ASSERT_TRUE(eng::loadProjectSettings());
        game::registerGameTypes();
        eng::LogCapture log;
        hand = loader.loadTemplate("templates/gun_" + GetParam().stem + ".json");
        pickup = loader.loadTemplate("templates/gun_" + GetParam().stem + "_pickup.json");
        // Any logged line fails the test here, even an informational one. The capture covers only
        // the two loads, as it ends with this function.
        for (const auto& line : log.lines()) ADD_FAILURE() << line.text;
        ASSERT_TRUE(hand && pickup);
    }
    void TearDown() override { eng::setAssetRoot(savedRoot_); }

    // Read while the fixture is constructed, before SetUp() changes the root, so TearDown() can
    // put it back even when SetUp() fails.
    std::string savedRoot_ = eng::assetRoot();
    test::WeaponRange range;
    // Has to stay below range, since members are built in order of declaration and the loader
    // takes the range's world.
    eng::SceneLoader loader{range.world};
    eng::GameObject* hand = nullptr;
    eng::GameObject* pickup = nullptr;
};

// Walks up the parents from the node. The root counts as inside itself, and a null node gives
// false, so an unset reference fails the check.
bool isInside(const eng::GameObject* node, const eng::GameObject& root) {
    for (const eng::Transform* t = node ? &node->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

TEST_P(GunTemplates, CarriesItsSettingsPartsSoundsAndAPickupCopy) {
    const GunCase& c = GetParam();
    const auto* weapon = hand->getComponent<game::Weapon>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->FireMode, c.mode);
    EXPECT_EQ(weapon->AimMode, c.aim);
    EXPECT_EQ(weapon->ScopeTexture, c.aim == WeaponAimMode::Scope ? "ScopeOverlay" : "");  // the HUD's sprite
    EXPECT_FALSE(weapon->WeaponName.empty());
    // A gun ships with a full magazine.
    EXPECT_EQ(weapon->BulletsAmounts, weapon->BulletsPerMagazine);
    EXPECT_LT(weapon->LossOfAccuracyPerShot, 0.05f);
    EXPECT_TRUE(isInside(weapon->Shoot_Position.get(), *hand));
    EXPECT_TRUE(isInside(weapon->GunSlider.get(), *hand));
    EXPECT_TRUE(isInside(weapon->IK_Position_LeftHand.get(), *hand));
    EXPECT_TRUE(weapon->BulletPrefab && weapon->MuzzleFlashParticlePrefab);
    EXPECT_EQ(static_cast<bool>(weapon->BulletCasingPrefab), c.mode != WeaponFireMode::Shotgun);
    EXPECT_NE(hand->getComponent<eng::AudioSource>(), nullptr);
    ASSERT_TRUE(weapon->ShootAudio && weapon->ReloadAudio);
    EXPECT_EQ(weapon->ShootAudio->name(), "audio/gun_" + c.stem + "_shot.wav");
    EXPECT_GT(weapon->ShootAudio->length(), 0.5f) << "a shot rings on";

    EXPECT_EQ(pickup->layer(), 14);
    EXPECT_NE(pickup->getComponent<eng::Collider>(), nullptr);
    const auto* ground = pickup->getComponent<game::Weapon>();
    ASSERT_NE(ground, nullptr);
    // The shared ID ties the copy on the ground to the gun in the hand.
    EXPECT_EQ(ground->WeaponSwitchID, weapon->WeaponSwitchID);
    EXPECT_FALSE(ground->GenerateProceduralAnimation);
}

// Ten quick shots (reloading at once when the magazine runs dry) at the wall 20 m away: at least eight in
// ten land within half a metre of the aimed point; for the shotgun, eight in ten of its pellets.
TEST_P(GunTemplates, TenQuickShotsAtTwentyMetresLandMostlyWithinHalfAMetre) {
    // The copy stands where the range's weapon pivot is, but on its own and not under the holder.
    eng::GameObject& gun = range.world.instantiate(*hand, {0.2f, 1.3f, 0.3f}, eng::Quat::identity());
    auto* weapon = gun.getComponent<game::Weapon>();
    weapon->MyCamera = range.camera->getComponent<eng::Camera>();
    weapon->CrosshairHitMask = -1;
    range.frames(1);  // the gun starts

    const eng::Vec3 aimPoint{0, test::WeaponRange::kEyeHeight, test::WeaponRange::kWallFace};
    eng::LogCapture quiet;  // the range has no effect pools: the bullets' impacts say so
    std::vector<float> misses;  // distance of each bullet's aimed point from the crosshair
    // The frame limit of 60 x 30 = 1800, or 30 s, ends the loop for a gun that does not fire; the
    // count of misses below then fails.
    for (int shots = 0, frame = 0; shots < 10 && frame < 60 * 30; ++frame) {
        // Reloading has to come before the magazine is read. Otherwise a refill from 0 would hide
        // the shot that follows, as the count would not have dropped.
        if (weapon->BulletsAmounts == 0) weapon->Reload();
        const auto before = range.bullets();
        const int magazine = weapon->BulletsAmounts;
        weapon->PullTrigger();
        if (weapon->BulletsAmounts < magazine) {
            ++shots;
            // New bullets are those not in the list taken before the pull, looked up before the
            // next frame can move or remove them. A zero FinalPoint means the aim met nothing, and
            // 1e9 then sorts it behind every real distance.
            for (game::Bullet* b : range.bullets())
                if (std::find(before.begin(), before.end(), b) == before.end())
                    misses.push_back(b->FinalPoint == eng::Vec3{} ? 1e9f : eng::length(b->FinalPoint - aimPoint));
        }
        range.frames(1);
    }
    const size_t pellets = GetParam().mode == WeaponFireMode::Shotgun ? game::Weapon::kShotgunPellets : 1;
    ASSERT_EQ(misses.size(), pellets * 10);
    std::sort(misses.begin(), misses.end());
    // The largest miss within the best eight tenths: with 10 bullets index 7, the eighth smallest,
    // and with a shotgun's 60 pellets index 47. The rest may land anywhere.
    EXPECT_LE(misses[misses.size() * 8 / 10 - 1], 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Guns, GunTemplates, testing::ValuesIn(kGuns),
                         [](const testing::TestParamInfo<GunCase>& info) { return info.param.stem; });

}  // namespace
