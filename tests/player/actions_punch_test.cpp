// Unarmed punches: the request and its timer, and what each blow of the punch clips strikes.
#include <gtest/gtest.h>

#include <ostream>

#include "missions/check_layer.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/cam_pivot_controller.h"
#include "player/enemy_hit_receiver.h"
#include "player/third_person_controller.h"

#include "actions_scene.h"

namespace {

using test::ActionsScene;

// An enemy's hit relay that only counts the hits it is told of.
class CountingRelay : public eng::Component, public game::EnemyHitReceiver {
public:
    // Counting rather than setting a flag lets the test fail on a blow that calls the relay twice,
    // as well as on one that misses it.
    void HitEnemy() override { ++hits; }
    int hits = 0;
};

// The character at the origin faces +Z; its forearms are 0.2 m ahead of it, so a punch ray reaches
// from z = -0.3 to z = 0.65.
constexpr float kTargetZ = 0.5f;
// Wide and tall enough (x from -1 to 1, y from 0.3 to 2.3) to stand in front of both forearms,
// which are at x = -0.2 and 0.2, y = 1.3. The near face is at z = 0.5 - 0.05 = 0.45, inside the
// ray's reach of 0.65.
const eng::Vec3 kTargetSize{2, 2, 0.1f};

// --- What a blow strikes ---

struct StrikeCase {
    const char* name;
    bool wall, enemy, relay;
    bool effectAndKick, relayCalled;
    const char* line;      // a line the blow logs, or null
    bool registry = true;  // the level's layer registry (CheckLayer) names the enemy layer
};
void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }

class ActionsPunchStrike : public testing::TestWithParam<StrikeCase> {};

// Sends the blow's message straight to the player instead of playing a clip, and checks the
// results with no frame in between, so the strike has to take effect within the message itself.
// The wall and the enemy are boxes of the same size at the same place, so the row with both tests
// which one takes priority, not which one is nearer.
TEST_P(ActionsPunchStrike, AWallKicksTheViewElseAnEnemyGetsItsRelayCalled) {
    const StrikeCase& c = GetParam();
    ActionsScene s;
    eng::registerType<CountingRelay>("CountingRelay");
    eng::GameObject& spark = s.templateObject("Punch Spark");
    s.controller->PunchCollisionParticle = &spark;
    if (c.wall) s.box("Wall", {0, 1.3f, kTargetZ}, kTargetSize);
    CountingRelay* relay = nullptr;
    // enemyLayer is a bit mask, while box() below takes the layer's index: layer 13 becomes 1 <<
    // 13 = 8192.
    if (c.registry) s.world.createObject("Layers").addComponent<game::CheckLayer>()->enemyLayer = 1 << test::kEnemyLayer;
    if (c.enemy) {
        eng::GameObject& enemy = s.box("Enemy", {0, 1.3f, kTargetZ}, kTargetSize, {}, test::kEnemyLayer);
        if (c.relay) relay = enemy.addComponent<CountingRelay>();
    }
    s.frame();
    // Read after the frame and just before the blow, so the difference below holds the blow's kick
    // alone.
    const float pitch = s.rig->rotX;

    s.player->sendMessage("Rpunch");

    EXPECT_EQ(s.copiesOf(spark), c.effectAndKick ? 1 : 0);
    EXPECT_FLOAT_EQ(s.rig->rotX - pitch, c.effectAndKick ? s.rig->CameraShakeSensibility * 3 : 0);
    if (relay) {
        EXPECT_EQ(relay->hits, c.relayCalled ? 1 : 0);
    }
    if (c.line) {
        EXPECT_TRUE(s.quiet.contains(c.line)) << c.line;
    }
    // The line is expected even for the enemy without a relay, because recognising the enemy does
    // not depend on having one to call. A wall or a lacking registry suppresses it.
    EXPECT_EQ(s.quiet.contains("Hit Ennemyrp"), c.enemy && !c.wall && c.registry);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ActionsPunchStrike,
    testing::Values(StrikeCase{"wall", true, false, false, true, false, nullptr},
                    StrikeCase{"enemy", false, true, true, false, true, nullptr},
                    StrikeCase{"wall over an enemy", true, true, true, true, false, nullptr},
                    StrikeCase{"enemy without a relay", false, true, false, false, false, "has no hit relay"},
                    StrikeCase{"nothing", false, false, false, false, false, nullptr},
                    StrikeCase{"enemy in a level without a layer registry", false, true, true, false, false, nullptr,
                               false}));

// --- The three blows ---

struct BlowCase {
    const char* event;
    const char* line;
    float lunge;
    float forearmX;  // the striking forearm's side
    float viewKick;
};
void PrintTo(const BlowCase& c, std::ostream* os) { *os << c.event; }

class ActionsPunchBlow : public testing::TestWithParam<BlowCase> {};

// Each blow must set IsAttacking, replace the body's velocity with its own lunge and cast from its
// own forearm. The spark's x position reveals which forearm was used, since the rays run straight
// ahead along +Z.
TEST_P(ActionsPunchBlow, LogsLungesAndStrikesFromItsForearm) {
    const BlowCase& c = GetParam();
    ActionsScene s;
    eng::GameObject& spark = s.templateObject("Punch Spark");
    s.controller->PunchCollisionParticle = &spark;
    s.box("Wall", {0, 1.3f, kTargetZ}, kTargetSize);
    s.frame();
    const float pitch = s.rig->rotX;

    s.player->sendMessage(c.event);

    EXPECT_TRUE(s.quiet.contains(c.line));
    EXPECT_TRUE(s.controller->IsAttacking);
    // Taken before another physics step, so gravity or contact with the wall cannot have changed
    // the lunge yet.
    const eng::Vec3 v = s.body->velocity();
    EXPECT_NEAR(v.z, c.lunge, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f) << "the lunge replaces the vertical speed too";
    EXPECT_FLOAT_EQ(s.rig->rotX - pitch, s.rig->CameraShakeSensibility * c.viewKick);
    eng::GameObject* copy = nullptr;
    // A copy carries its template's name, so the template itself has to be left out by address;
    // otherwise it could be taken for the spark.
    for (const auto& o : s.world.objects())
        if (o.get() != &spark && o->name() == spark.name()) copy = o.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->transform().position().x, c.forearmX, 1e-4f);
    EXPECT_NEAR(copy->transform().position().z, kTargetZ - kTargetSize.z / 2, 1e-3f) << "at the wall's face";
}

INSTANTIATE_TEST_SUITE_P(Clips, ActionsPunchBlow,
                         testing::Values(BlowCase{"uppunch", "Attacked with a punch up", 4, test::kLeftForearm.x, 4},
                                         BlowCase{"Rpunch", "Attacked with a right punch", 3, test::kRightForearm.x, 3},
                                         BlowCase{"Lpunch", "Attacked with a left punch", 2, test::kLeftForearm.x, 2}));

// --- The request ---

TEST(ActionsPunchRequest, TheShotButtonPunchesOnlyUnarmedWithPunchesOnAndTheAttackEnds) {
    struct Row {
        const char* name;
        bool enabled, armed, punches;
    };
    // Only the first row may punch. The other two each break one condition: the setting is off, or
    // a gun is in hand.
    for (const Row& row : {Row{"unarmed, punches on", true, false, true}, Row{"punches off", false, false, false},
                           Row{"armed", true, true, false}}) {
        SCOPED_TRACE(row.name);
        ActionsScene s;
        s.carry({true});
        s.controller->EnabledPunchAttacks = row.enabled;
        s.run(0.2);  // settles on the floor
        // The gun is selected a frame before the button is pressed, so the character has already
        // stepped once with it in hand when the shot arrives.
        if (row.armed) s.controller->SwitchWeapons(game::ThirdPersonController::SwitchDirection::Forward);
        s.frame();

        ActionsScene::button("Fire1", true);
        s.frame();
        // Released after one frame, so the timing below measures a single request and not a button
        // still held.
        ActionsScene::button("Fire1", false);
        EXPECT_EQ(s.controller->IsAttacking, row.punches);
        EXPECT_EQ(s.animator->getBool("punch"), row.punches);
        if (!row.punches) continue;
        // The two runs bracket the 0.7 s timer: the attack must still be on after about 0.6 s and
        // over after about 0.75 s.
        s.run(0.6);
        EXPECT_TRUE(s.controller->IsAttacking);
        s.run(0.15);
        EXPECT_FALSE(s.controller->IsAttacking) << "0.7 s after the punch";
    }
}

}  // namespace
