// Contact and trigger reports: enter, stay and exit when bodies meet, rest and part, when one side is
// removed or deactivated mid-contact, and when a callback removes things; triggers need a body on one side,
// and static ones made or moved over a sleeping body still meet it.
#include <string>
#include <vector>

#include "physics_listener.h"

namespace {

class PhysicsContact : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        startContactLog();
    }
    ContactListener& listen(eng::GameObject& o) { return *o.addComponent<ContactListener>(); }
    std::vector<std::string> take() { return contactLog.take(); }
};

using Lines = std::vector<std::string>;

TEST_F(PhysicsContact, MeetRestAndPart) {
    eng::GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    eng::GameObject& crate = box("Crate", {0, 1, 0}, {1, 1, 1}, true);
    ContactListener& groundHears = listen(ground);
    ContactListener& crateHears = listen(crate);
    frames(120);
    // The ground was made first, so its side of each pair hears first.
    EXPECT_EQ(take(), (Lines{"Ground:Enter(Crate)", "Crate:Enter(Ground)", "Ground:Stay(Crate)", "Crate:Stay(Ground)"}));
    // Each side sees the other, normals toward itself, the closing speed before the step, and its impulse.
    const eng::Collision& onCrate = crateHears.firstEnter;
    EXPECT_EQ(onCrate.gameObject, &ground);
    EXPECT_EQ(onCrate.rigidbody, nullptr);
    EXPECT_GT(onCrate.contacts[0].normal.y, 0.99f);
    EXPECT_GT(onCrate.relativeVelocity.y, 2);  // fell about 0.5 m
    EXPECT_GT(onCrate.impulse.y, 0);
    const eng::Collision& onGround = groundHears.firstEnter;
    EXPECT_EQ(onGround.rigidbody, crate.getComponent<eng::Rigidbody>());
    EXPECT_LT(onGround.contacts[0].normal.y, -0.99f);
    EXPECT_FLOAT_EQ(onGround.relativeVelocity.y, -onCrate.relativeVelocity.y);
    EXPECT_LT(onGround.impulse.y, 0);
    crate.transform().setPosition({0, 5, 0});
    frames(2);
    EXPECT_EQ(take(), (Lines{"Ground:Exit(Crate)", "Crate:Exit(Ground)"}));
}

TEST_F(PhysicsContact, RemovalAndDeactivationMidContactGiveTheOtherSideItsExit) {
    eng::GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    eng::GameObject& a = box("A", {-2, 0.5f, 0}, {1, 1, 1}, true);
    eng::GameObject& b = box("B", {2, 0.5f, 0}, {1, 1, 1}, true);
    listen(ground);
    frames(30);
    take();
    world.destroy(a);
    frames(1);
    EXPECT_EQ(take(), (Lines{"Ground:Exit(A)"}));
    b.setActive(false);
    EXPECT_EQ(take(), (Lines{"Ground:Exit(B)"}));
    frames(5);
    EXPECT_EQ(take(), Lines{});
    b.setActive(true);
    frames(3);
    EXPECT_EQ(take(), (Lines{"Ground:Enter(B)", "Ground:Stay(B)"}));
}

TEST_F(PhysicsContact, ACallbackMayRemoveTheOtherCollider) {
    eng::GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    box("Crate", {0, 0.6f, 0}, {1, 1, 1}, true);
    listen(ground).removeOtherOnEnter = true;
    frames(10);
    // The crate's own side of the enter is skipped: its collider is gone by then.
    EXPECT_EQ(take(), (Lines{"Ground:Enter(Crate)", "Ground:Exit(Crate)"}));
}

TEST_F(PhysicsContact, TriggersNeedABodyOnOneSide) {
    eng::GameObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.getComponent<eng::BoxCollider>()->setIsTrigger(true);
    listen(zone);
    box("Statue", {0, 0, 0}, {0.5f, 0.5f, 0.5f});  // static inside a static trigger: never reported
    eng::GameObject& car = box("Car", {-5, 0, 0}, {1, 1, 1}, true);
    car.getComponent<eng::Rigidbody>()->setIsKinematic(true);
    listen(car);
    for (int i = 0; i < 100; ++i) {
        car.transform().translate({0.1f, 0, 0}, eng::Space::World);
        frames(1);
    }
    EXPECT_EQ(take(), (Lines{"Zone:TriggerEnter(Car)", "Car:TriggerEnter(Zone)", "Zone:TriggerStay(Car)",
                             "Car:TriggerStay(Zone)", "Zone:TriggerExit(Car)", "Car:TriggerExit(Zone)"}));
}

TEST_F(PhysicsContact, StaticTriggersMadeOrMovedOverASleepingBodyMeetIt) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    eng::GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    listen(crate);
    frames(60);
    ASSERT_TRUE(crate.getComponent<eng::Rigidbody>()->isSleeping());
    take();
    eng::GameObject& made = box("Made", {0, 0.5f, 0}, {2, 2, 2});
    made.getComponent<eng::BoxCollider>()->setIsTrigger(true);
    eng::GameObject& moved = box("Moved", {8, 0.5f, 0}, {2, 2, 2});
    moved.getComponent<eng::BoxCollider>()->setIsTrigger(true);
    frames(30);
    EXPECT_EQ(take(), (Lines{"Crate:TriggerEnter(Made)", "Crate:TriggerStay(Made)"}));
    moved.transform().setPosition({0, 0.5f, 0});
    frames(30);
    made.transform().setPosition({-8, 0.5f, 0});
    frames(2);
    EXPECT_EQ(take(), (Lines{"Crate:TriggerEnter(Moved)", "Crate:TriggerStay(Moved)", "Crate:TriggerExit(Made)"}));
    EXPECT_TRUE(crate.getComponent<eng::Rigidbody>()->isSleeping());  // and it slept all along
}

TEST_F(PhysicsContact, ABodysTriggerRidesWithItAndMeetsStaticColliders) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    eng::GameObject& pickup = box("Pickup", {0, 0.25f, 2.5f}, {0.5f, 0.5f, 0.5f});
    eng::GameObject& ball = box("Ball", {0, 0.5f, 0}, {1, 1, 1}, true);
    auto* sense = ball.addComponent<eng::SphereCollider>();
    sense->setRadius(1);
    sense->setIsTrigger(true);
    listen(pickup);
    frames(10);
    EXPECT_EQ(take(), Lines{});
    ball.getComponent<eng::Rigidbody>()->setVelocity({0, 0, 6});
    frames(20);  // the trigger sphere reaches the pickup before the solid box does
    const Lines heard = take();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "Pickup:TriggerEnter(Ball)");
}

}  // namespace
