// Tracers: a bullet that does not fly visibly lights a streak from the muzzle to where it is going, taken
// from the scene's pool, which thins out within its time and goes back to the pool.
#include <gtest/gtest.h>

#include <ostream>

#include "bullet_scene.h"
#include "weapons/bullet_tracer.h"

namespace {

using game::BulletMovementType;

constexpr eng::Vec3 kMuzzle{0, 1, 0};
constexpr eng::Vec3 kAimed{0, 1, test::BulletRange::kWallFace};

// The range with a tracer template on the bullet and a pool of `copies` streaks.
class TracerRange : public test::BulletRange {
public:
    explicit TracerRange(int copies = 2) {
        // Under an inactive holder, as loaded templates are: copies come out active.
        eng::GameObject& holder = world.createObject("Tracer Templates");
        holder.setActive(false);
        tracer = &world.createObject("Tracer", &holder.transform());
        tracer->addComponent<game::ObjectDeactivator>();
        tracer->addComponent<game::BulletTracer>();
        auto* pool = world.createObject("Tracer Pool").addComponent<game::ObjectPooler>();
        pool->m_pooledObject = tracer;
        pool->m_pooledAmount = copies;
        pool->m_willGrow = false;
        tracerPool = pool;
        bulletTemplate->getComponent<game::Bullet>()->Tracer = tracer;
        frames(1);  // the pool fills
    }
    const game::BulletTracer* streak() const {
        const auto copies = shown(*tracerPool);
        return copies.empty() ? nullptr : copies.front()->getComponent<game::BulletTracer>();
    }
    eng::GameObject* tracer = nullptr;
    game::ObjectPooler* tracerPool = nullptr;
};

struct TracerCase {
    const char* name;
    BulletMovementType type;
    eng::Vec3 finalPoint;
    bool streak;
    eng::Vec3 streakEnd;
};
void PrintTo(const TracerCase& c, std::ostream* os) { *os << c.name; }

class BulletTracerCase : public testing::TestWithParam<TracerCase> {};

TEST_P(BulletTracerCase, StreakRunsFromTheMuzzleToWhereTheBulletGoes) {
    const TracerCase& c = GetParam();
    TracerRange range;
    range.fire(c.type, kMuzzle, c.finalPoint, c.finalPoint == eng::Vec3{} ? eng::Vec3{} : eng::Vec3{0, 0, -1});
    range.frames(1);
    const game::BulletTracer* streak = range.streak();
    ASSERT_EQ(streak != nullptr, c.streak);
    if (!streak) return;
    EXPECT_LT(eng::distance(streak->head(), c.streakEnd), 1e-3f);
    // The tail has only just left the muzzle: it runs after the bullet over the streak's time.
    const float length = eng::distance(kMuzzle, c.streakEnd);
    EXPECT_LT(eng::distance(streak->tail(), kMuzzle), 0.3f * length);
    EXPECT_GT(streak->transform().localScale().x, 0.5f * streak->Width);
}

INSTANTIATE_TEST_SUITE_P(
    Bullets, BulletTracerCase,
    testing::Values(TracerCase{"teleported to its aimed point", BulletMovementType::Teleport, kAimed, true, kAimed},
                    TracerCase{"teleport whose aim ray missed", BulletMovementType::Teleport, {}, true,
                               kMuzzle + eng::Vec3{0, 0, game::Bullet::kMissedTracerLength}},
                    TracerCase{"calculated toward its aimed point", BulletMovementType::Calculated, kAimed, true,
                               kAimed},
                    TracerCase{"physical bullet is seen flying", BulletMovementType::Physics, kAimed, false, {}}));

TEST(BulletTracer, FadesOutThenGoesBackToItsPoolForTheNextShot) {
    TracerRange range(1);
    range.fire(BulletMovementType::Teleport, kMuzzle, kAimed, {0, 0, -1});
    range.frames(1);
    const game::BulletTracer* streak = range.streak();
    ASSERT_NE(streak, nullptr);
    const eng::GameObject* copy = &streak->gameObject();

    range.frames(5);  // 0.12 s: past the fade, within the linger
    EXPECT_EQ(range.streak(), streak) << "still shown while it lingers";
    EXPECT_NEAR(streak->transform().localScale().x, 0, 1e-4f) << "thinned out to nothing";
    EXPECT_LT(eng::distance(streak->tail(), kAimed), 1e-2f) << "the tail has caught up with the hit";

    range.frames(3);
    EXPECT_EQ(range.streak(), nullptr) << "hidden back into its pool";
    range.fire(BulletMovementType::Teleport, kMuzzle, kAimed, {0, 0, -1});
    range.frames(1);
    ASSERT_NE(range.streak(), nullptr);
    EXPECT_EQ(&range.streak()->gameObject(), copy) << "the next shot reuses the pooled streak";
}

}  // namespace
