// The character mover: standing on ground, walls, ledges within and beyond the step offset, and slopes
// within and beyond the slope limit.
#include "platform/physics/character_controller.h"
#include "physics_scene.h"

namespace {

using eng::Vec3;

enum class Obstacle { None, Wall, LowLedge, HighLedge, GentleSlope, SteepSlope };

struct WalkCase {
    const char* label;
    Obstacle obstacle;
    bool passes;   // reaches x > 6 (otherwise stays below x 4.5)
    float endY;    // height of the object's position at the end: surface + half height 1 + skin 0.08
    uint32_t sidesExpected;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.label; }

class PhysicsCharacter : public PhysicsScene, public ::testing::WithParamInterface<WalkCase> {
protected:
    void build(Obstacle o) {
        box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        switch (o) {
            case Obstacle::None: break;
            case Obstacle::Wall: box("Wall", {2.5f, 1, 0}, {1, 2, 10}); break;
            case Obstacle::LowLedge: box("Ledge", {12, 0.1f, 0}, {18, 0.2f, 10}); break;
            case Obstacle::HighLedge: box("Ledge", {12, 0.25f, 0}, {18, 0.5f, 10}); break;
            case Obstacle::GentleSlope: box("Ramp", {5, 0, 0}, {6, 1, 10}, false, eng::euler(0, 0, 20)); break;
            case Obstacle::SteepSlope: box("Ramp", {5, 0, 0}, {6, 1, 10}, false, eng::euler(0, 0, 65)); break;
        }
    }
};

TEST_P(PhysicsCharacter, WalksAcross) {
    const WalkCase& c = GetParam();
    build(c.obstacle);
    eng::GameObject& walker = world.createObject("Walker");
    walker.transform().setPosition({0, 1.1f, 0});
    auto* cc = walker.addComponent<eng::CharacterController>();
    frames(1);
    uint32_t seen = 0;
    for (int i = 0; i < 200; ++i) {
        seen |= cc->move({0.05f, -0.2f, 0});  // 3 m/s across with a steady fall
        frames(1);
    }
    EXPECT_TRUE(cc->isGrounded());
    const float x = walker.transform().position().x;
    EXPECT_TRUE(c.passes ? x > 6 : x < 4.5f) << x;
    EXPECT_EQ(seen & eng::kCollidedSides, c.sidesExpected);
    if (c.endY >= 0) {
        EXPECT_NEAR(walker.transform().position().y, c.endY, 0.01f);
    }
    EXPECT_NEAR(cc->velocity().y, 0, 1e-3f);  // resting on the ground at the end of each move
}

INSTANTIATE_TEST_SUITE_P(
    Ground, PhysicsCharacter,
    ::testing::Values(WalkCase{"open ground", Obstacle::None, true, 1.08f, 0},
                      WalkCase{"wall", Obstacle::Wall, false, 1.08f, eng::kCollidedSides},
                      WalkCase{"ledge within the step offset", Obstacle::LowLedge, true, 1.28f, 0},
                      WalkCase{"ledge above the step offset", Obstacle::HighLedge, false, 1.08f, eng::kCollidedSides},
                      WalkCase{"slope within the limit", Obstacle::GentleSlope, true, -1, 0},
                      WalkCase{"slope beyond the limit", Obstacle::SteepSlope, false, -1, eng::kCollidedSides}));

}  // namespace
