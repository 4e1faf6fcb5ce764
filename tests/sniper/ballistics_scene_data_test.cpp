// The ballistics system and its data assets as a scene file authors them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../platform/temp_folder.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "sniper/sniper_and_ballistics_system.h"
#include "sniper/sniper_types.h"

namespace {

using game::SniperAndBallisticsSystem;

// Puts the asset root back however the test ends.
struct AssetRootGuard {
    // Read when the guard is constructed, so the guard has to exist before the root is changed.
    // The destructor also runs when a failed ASSERT returns early.
    std::string saved = eng::assetRoot();
    ~AssetRootGuard() { eng::setAssetRoot(saved); }
};

TEST(BallisticsSceneData, ASceneFileSetsUpTheSystemWithItsOwnAir) {
    // The JSON below names its types as strings, so they are registered before anything is loaded.
    game::registerSniperTypes();
    test::TempFolder folder;
    // Declared after the folder and therefore destroyed before it: the root stops pointing at the
    // temporary folder before that folder object goes away.
    const AssetRootGuard rootGuard;
    eng::setAssetRoot(folder.path().string());
    std::filesystem::create_directories(folder.path() / "ballistics");
    folder.write("ballistics/air.json",
                 R"({"type": "EnvironmentProperties", "m_temperatureInMetric": 5, "m_windSpeedInMetric": [10, 0, 0]})");
    folder.write("ballistics/rifle.json",
                 R"({"type": "BulletProperties", "m_dragModel": "G7", "m_muzzleVelocityInMetric": 790,
                     "m_ballisticCoef": 0.243})");

    // Opened before parsing, so that warnings from the parse, the instantiation and the first tick
    // all count.
    eng::LogCapture log;
    eng::World world;
    eng::SceneLoader loader(world);
    // Objects refer to each other by name and to the air by a path under the asset root. The
    // tracer is inactive because it is the template that the pool copies.
    const auto scene = eng::SceneLoader::parse(R"({"objects": [
      {"name": "Muzzle"},
      {"name": "Tracer", "active": false},
      {"name": "TracerPool", "components": [{"type": "ObjectPooler", "m_pooledObject": "Tracer", "m_pooledAmount": 3}]},
      {"name": "Ballistics", "components": [{"type": "SniperAndBallisticsSystem",
        "m_zeroDistances": [100, 300], "m_fireTransform": "Muzzle", "m_tracerPooler": "TracerPool",
        "m_environmentProperties": "ballistics/air.json", "m_bulletTimeEnabled": true, "m_btMinDistance": 120}]}
    ]})",
                                               "scenes/range.json");
    ASSERT_TRUE(scene.has_value());
    loader.instantiate(*scene);
    // The components get their first frame here; the pool's copies and the system's own air are
    // looked at only afterwards.
    world.tick(1.0 / 60);
    EXPECT_EQ(log.count(eng::LogLevel::Warning) + log.count(eng::LogLevel::Error), 0);

    SniperAndBallisticsSystem* system = SniperAndBallisticsSystem::instance();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->m_zeroDistances, (std::vector<float>{100, 300}));
    EXPECT_EQ(system->m_fireTransform.get(), world.find("Muzzle"));
    EXPECT_TRUE(system->UseBulletTime());
    EXPECT_FLOAT_EQ(system->m_btMinDistance, 120);
    ASSERT_NE(system->m_tracerPooler.get(), nullptr);
    EXPECT_EQ(system->m_tracerPooler->m_pooledObjects.size(), 3u);

    const auto authored = eng::Asset<game::EnvironmentProperties>::load("ballistics/air.json");
    // Compares addresses, since the values are meant to be equal. Changes to the air during play
    // must not reach the loaded asset.
    EXPECT_NE(&system->GlobalEnvironmentProperties(), authored.get()) << "a private copy";
    EXPECT_FLOAT_EQ(system->GlobalEnvironmentProperties().m_temperatureInMetric, 5);
    EXPECT_EQ(system->GlobalEnvironmentProperties().m_windSpeedInMetric, (eng::Vec3{10, 0, 0}));

    const auto rifle = eng::Asset<game::BulletProperties>::load("ballistics/rifle.json");
    ASSERT_TRUE(rifle);
    EXPECT_EQ(rifle->DragModel(), game::DragGModel::G7);
    EXPECT_DOUBLE_EQ(rifle->MuzzleVelocity(), 790);
    // Nothing in the scene refers to this rifle, and loading a bullet does not work out its zero
    // by itself.
    EXPECT_FALSE(rifle->IsZeroCalculated());
}

}  // namespace
