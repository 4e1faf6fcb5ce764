// The firing range as shipped: the scene loads cleanly with its pools, zero table and bullet-time camera;
// shots aimed with the mouse at its plates and walls strike them the way their surfaces say; the scope
// zooms on the right button; a replayed shot is followed by the bullet-time camera and the clock comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "game_types.h"
#include "sniper/object_pooler.h"
#include "sniper/range_bullet_time_camera.h"
#include "sniper/range_hit_readout.h"
#include "sniper/range_rifle_aim.h"
#include "sniper/sniper_and_ballistics_system.h"
#include "sniper/wind_randomizer.h"

namespace {

using game::PointHitType;
using game::SniperAndBallisticsSystem;

struct Hit {
    PointHitType type;
    std::string object;
    bool operator==(const Hit&) const = default;
};

void PrintTo(const Hit& hit, std::ostream* os) { *os << static_cast<int>(hit.type) << " on " << hit.object; }

class FiringRange : public testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        eng::resetClock();
        eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
        ASSERT_TRUE(eng::loadProjectSettings());
        eng::registerEngineTypes();
        game::registerGameTypes();
        eng::inputState().reset();
        world.addSystem(input);
        eng::LogCapture log;
        ASSERT_TRUE(loader.load("scenes/firing_range.json"));
        world.tick(kFrame);  // the range starts: pools fill, the rifle computes its zero table
        for (const auto& line : log.lines()) ADD_FAILURE() << line.text;
        system = SniperAndBallisticsSystem::instance();
        ASSERT_NE(system, nullptr);
        rifle = world.find("Rifle");
        ASSERT_NE(rifle, nullptr);
        aim = rifle->getComponent<game::RangeRifleAim>();
        ASSERT_NE(aim, nullptr);
        // Still air, so every shot goes where it is aimed.
        world.find("Ballistics")->getComponent<game::WindRandomizer>()->setEnabled(false);
        system->GlobalEnvironmentProperties().m_windSpeedInMetric = {};
        listener = &world.createObject("Listener");
        SniperAndBallisticsSystem::EAnyHit.subscribe(*listener, [this](const game::BulletPoint& point) {
            const eng::GameObject* struck = world.resolve(point.m_hitTransform);
            hits.push_back({point.m_hitType, struck != nullptr ? struck->name() : ""});
        });
    }

    void TearDown() override {
        world.clear();
        world.removeSystem(input);
        eng::inputState().reset();
        eng::setAssetRoot(savedRoot_);
        eng::resetClock();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) world.tick(kFrame);
    }

    void press(eng::KeyCode button, bool pressed) {
        eng::inputState().queue(eng::KeyEvent{button, pressed});
        frames(1);
    }

    // Turns the rifle onto the object with the mouse and steps the scope's zero distance with the wheel.
    void aimAt(const std::string& name, int zeroSteps) {
        const eng::GameObject* target = world.find(name);
        ASSERT_NE(target, nullptr) << name;
        const eng::Vec3 to = target->transform().position() - rifle->transform().position();
        const float degrees = 180.0f / std::numbers::pi_v<float>;
        const float yaw = std::atan2(to.x, to.z) * degrees;
        const float pitch = std::atan2(to.y, std::hypot(to.x, to.z)) * degrees;
        eng::inputState().queue(eng::MouseMoveEvent{{0, 0}, eng::Vec2{yaw, pitch} / aim->m_lookSensitivity});
        frames(1);
        ASSERT_NEAR(aim->yaw(), yaw, 1e-3f);
        ASSERT_NEAR(aim->pitch(), pitch, 1e-3f);
        for (int i = 0; i < zeroSteps; ++i) {
            eng::inputState().queue(eng::MouseScrollEvent{{0, 1}});
            frames(1);
        }
    }

    std::string savedRoot_ = eng::assetRoot();
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::InputSystem input;
    eng::SceneLoader loader{world};
    SniperAndBallisticsSystem* system = nullptr;
    eng::GameObject* rifle = nullptr;
    game::RangeRifleAim* aim = nullptr;
    eng::GameObject* listener = nullptr;
    std::vector<Hit> hits;
};

TEST_F(FiringRange, StartsWithItsPoolsZeroTableAndABulletTimeSubscriber) {
    EXPECT_EQ(system->m_fireTransform.get(), rifle);
    EXPECT_EQ(system->m_zeroDistances.size(), 10u);
    ASSERT_TRUE(aim->m_bullet);
    EXPECT_TRUE(aim->m_bullet->IsZeroCalculated());
    EXPECT_LT(aim->m_bullet->GetZeroAngleAtDistance(1000), aim->m_bullet->GetZeroAngleAtDistance(100));
    for (const auto* pool : {system->m_tracerPooler.get(), system->m_trajectoryRendererPooler.get()}) {
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->m_pooledObjects.size(), static_cast<std::size_t>(pool->m_pooledAmount));
    }
    EXPECT_TRUE(system->UseBulletTime());
    EXPECT_TRUE(SniperAndBallisticsSystem::EBulletTimeStarted.hasSubscribers()) << "bullet time needs a subscriber";
}

struct ShotCase {
    std::string target;
    int zeroSteps;  // wheel steps up from 100 m
    std::vector<Hit> firstHits;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.target; }

class FiringRangeShots : public FiringRange, public testing::WithParamInterface<ShotCase> {};

// Real shots, zeroed at the target's distance: steel stops the bullet without a ricochet, wood lets it
// through, concrete throws it off while it is fast and stops it once it has slowed.
TEST_P(FiringRangeShots, StrikeTheTargetAsItsSurfaceSays) {
    const ShotCase& c = GetParam();
    system->UseBulletTime(false);
    aimAt(c.target, c.zeroSteps);
    press(eng::KeyCode::Mouse0, true);
    press(eng::KeyCode::Mouse0, false);
    frames(150);  // 2.5 s: every target is reached
    ASSERT_GE(hits.size(), c.firstHits.size());
    hits.resize(c.firstHits.size());
    EXPECT_EQ(hits, c.firstHits);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FiringRangeShots,
    testing::Values(ShotCase{"SteelPlate300", 2, {{PointHitType::Normal, "SteelPlate300"}}},
                    ShotCase{"SteelPlate1000", 9, {{PointHitType::Normal, "SteelPlate1000"}}},
                    ShotCase{"WoodWall200", 1,
                             {{PointHitType::PenetrationIn, "WoodWall200"},
                              {PointHitType::PenetrationOut, "WoodWall200"}}},
                    ShotCase{"ConcreteWall100", 0, {{PointHitType::Ricochet, "ConcreteWall100"}}},
                    ShotCase{"ConcreteWall800", 7, {{PointHitType::Normal, "ConcreteWall800"}}}));

TEST_F(FiringRange, TheScopeZoomsWhileTheRightButtonIsHeldAndHidesTheRifle) {
    auto* camera = rifle->getComponent<eng::Camera>();
    const float normal = camera->fieldOfView;
    eng::GameObject* model = aim->m_rifleModel.get();
    ASSERT_NE(model, nullptr);
    press(eng::KeyCode::Mouse1, true);
    frames(60);
    EXPECT_NEAR(camera->fieldOfView, aim->m_zoomFieldOfView, 0.1f);
    EXPECT_FALSE(model->activeSelf());
    press(eng::KeyCode::Mouse1, false);
    frames(60);
    EXPECT_NEAR(camera->fieldOfView, normal, 0.1f);
    EXPECT_TRUE(model->activeSelf());
}

// A shot bound for a bullet-time target is replayed: the follow camera takes over behind the bullet, the
// hit arrives during the replay, the rifle does not fire again meanwhile, and afterwards the clock, the
// camera and the scoreboard are as they should be.
TEST_F(FiringRange, AReplayedShotIsFollowedByTheBulletTimeCamera) {
    system->BulletTimeChance(1);
    aimAt("SteelPlate300", 2);
    auto* followCamera = world.find("BulletTimeCamera")->getComponent<eng::Camera>();
    const eng::GameObject* bullet = aim->m_bulletTimeBullet.get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(followCamera->enabled());

    press(eng::KeyCode::Mouse0, true);
    press(eng::KeyCode::Mouse0, false);
    ASSERT_TRUE(system->BulletTimeRunning());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), SniperAndBallisticsSystem::BT_GENERALTIMESCALE);
    frames(20);
    EXPECT_TRUE(followCamera->enabled());
    EXPECT_TRUE(bullet->activeSelf());
    EXPECT_LT(distance(followCamera->transform().position(), bullet->transform().position()), 0.5f);
    EXPECT_TRUE(hits.empty()) << "the hit arrives when the replayed bullet gets there";
    press(eng::KeyCode::Mouse0, true);  // ignored during the replay
    press(eng::KeyCode::Mouse0, false);

    for (int i = 0; i < 600 && system->BulletTimeRunning(); ++i) frames(1);
    EXPECT_FALSE(system->BulletTimeRunning());
    EXPECT_EQ(hits, (std::vector<Hit>{{PointHitType::Normal, "SteelPlate300"}}));
    EXPECT_FALSE(followCamera->enabled());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), eng::projectSettings().physics.fixedTimestep);
    frames(150);
    EXPECT_EQ(hits.size(), 1u) << "the second click fired nothing";

    const auto* readout = world.find("Readout")->getComponent<eng::Text>();
    EXPECT_NE(readout->text.find("Zero 300 m"), std::string::npos) << readout->text;
    EXPECT_NE(readout->text.find("Normal"), std::string::npos) << readout->text;
}

}  // namespace
