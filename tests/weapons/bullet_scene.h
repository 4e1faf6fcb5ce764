#pragma once
// A small firing range for the bullet and destructible tests: a world with physics at 50 steps a
// second, a wall whose face is at z = 9.5, pooled impact and hole effects, a bullet template that shots
// are spawned from the way the weapon does it (copy at the muzzle, then the aimed point and normal), and
// on request a one-level mission controller and crates that break into a "Crate Fractured" copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "sniper/object_deactivator.h"
#include "sniper/object_pooler.h"
#include "missions/metro_level_controller.h"
#include "platform/app/engine_types.h"
#include "weapons/bullet.h"
#include "weapons/destructible_object.h"

namespace test {

class BulletRange {
public:
    static constexpr double kFrame = 0.02;
    static constexpr float kWallFace = 9.5f;
    static constexpr float kBulletRadius = 0.05f;

    BulletRange() {
        eng::registerEngineTypes();
        eng::resetClock();
        // Templates live under an inactive holder, as loaded templates do: copies come out active.
        templates_ = &world.createObject("Templates");
        templates_->setActive(false);
        eng::Time::setFixedDeltaTime(static_cast<float>(kFrame));
        impact = &prototype("Impact");
        hole = &prototype("Hole");
        eng::GameObject& pools = world.createObject("Effect Pools");
        impactPool = pool(pools, *impact);
        holePool = pool(pools, *hole);
        wall = &box("Wall", {0, 0, kWallFace + 0.5f}, {20, 20, 1});

        bulletTemplate = &world.createObject("Bullet", &templates_->transform());
        bulletTemplate->setTag("Bullet");
        bulletTemplate->addComponent<eng::SphereCollider>()->setRadius(kBulletRadius);
        bulletTemplate->addComponent<eng::Rigidbody>();
        auto* bullet = bulletTemplate->addComponent<game::Bullet>();
        bullet->BulletVelocity = 100;
        bullet->DestroyBulletParticle = impact;
        bullet->BulletHole = hole;
        world.tick(kFrame);  // the pools fill
    }
    ~BulletRange() { eng::resetClock(); }

    // A shot from `muzzle` along +Z: the aimed point and surface normal as the weapon's aim ray gave them
    // (zero vectors: the ray missed).
    game::Bullet& fire(game::BulletMovementType type, eng::Vec3 muzzle, eng::Vec3 finalPoint = {},
                       eng::Vec3 normal = {}) {
        eng::GameObject& copy = world.instantiate(*bulletTemplate, muzzle, eng::Quat::identity());
        auto* bullet = copy.getComponent<game::Bullet>();
        bullet->MovementType = type;
        bullet->FinalPoint = finalPoint;
        bullet->DestroyBulletRotation = normal;
        return *bullet;
    }

    eng::GameObject& box(const std::string& name, eng::Vec3 position, eng::Vec3 size) {
        eng::GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<eng::BoxCollider>()->setSize(size);
        return o;
    }

    // A one-metre crate with its body (unless `body` is off) and, unless `broken` is off, its broken copy.
    game::DestructibleObject& crate(eng::Vec3 position, bool broken = true, bool body = true) {
        eng::GameObject& o = box("Crate", position, {1, 1, 1});
        if (body) o.addComponent<eng::Rigidbody>()->setMass(20);
        auto* prop = o.addComponent<game::DestructibleObject>();
        if (broken) prop->FracturedObject = &brokenTemplate();
        return *prop;
    }
    // Broken copies in the scene now.
    int brokenCopies() const {
        int n = 0;
        for (const auto& o : world.objects())
            if (!o->removed() && o->activeInHierarchy() && o->name() == "Crate Fractured") ++n;
        return n;
    }

    // The scene's level controller, playing one level that needs `targets` counted destructions.
    game::Metro_LevelController& mission(int targets) {
        eng::GameObject& level = world.createObject("Level1");
        eng::GameObject& start = world.createObject("StartPoint", &level.transform());
        endPoint = &world.createObject("EndPoint", &level.transform());
        endPoint->setActive(false);
        eng::GameObject& holder = world.createObject("Level Controller");
        auto* controller = holder.addComponent<game::Metro_LevelController>();
        controller->player = &world.createObject("Player");
        controller->Metro_Levels.push_back({&level, endPoint, targets, &start});
        frames(1);  // the controller starts
        return *controller;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }

    // The copies of an effect shown now.
    static std::vector<eng::GameObject*> shown(const game::ObjectPooler& pool) {
        std::vector<eng::GameObject*> out;
        for (const auto& entry : pool.m_pooledObjects)
            if (eng::GameObject* copy = entry.get(); copy && copy->activeInHierarchy()) out.push_back(copy);
        return out;
    }

    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::GameObject* impact = nullptr;
    eng::GameObject* hole = nullptr;
    game::ObjectPooler* impactPool = nullptr;
    game::ObjectPooler* holePool = nullptr;
    eng::GameObject* wall = nullptr;
    eng::GameObject* bulletTemplate = nullptr;
    eng::GameObject* endPoint = nullptr;

private:
    eng::GameObject& brokenTemplate() {
        if (!broken_) {
            broken_ = &world.createObject("Crate Fractured", &templates_->transform());
            world.createObject("Piece", &broken_->transform());
        }
        return *broken_;
    }
    eng::GameObject* broken_ = nullptr;
    eng::GameObject* templates_ = nullptr;

    eng::GameObject& prototype(const std::string& name) {
        eng::GameObject& o = world.createObject(name, &templates_->transform());
        o.addComponent<game::ObjectDeactivator>();
        return o;
    }
    game::ObjectPooler* pool(eng::GameObject& holder, eng::GameObject& effect) {
        auto* p = holder.addComponent<game::ObjectPooler>();
        p->m_pooledObject = &effect;
        p->m_pooledAmount = 4;
        p->m_willGrow = false;
        return p;
    }
};

}  // namespace test
