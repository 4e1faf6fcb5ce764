#pragma once
// A small shooting range for the weapon tests: a world with physics, a floor, a wall whose face is 20 m in
// front of the camera, the weapon holder with one aim-position node and a gun on it (muzzle, slide, audio
// source) wired to bullet, muzzle flash and casing templates. The first frame has run, so the holder has
// stored its rest poses and the gun its slide position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/engine_types.h"
#include "platform/audio/audio_source.h"
#include "platform/math/quat.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "weapons/bullet.h"
#include "weapons/damage_types.h"
#include "weapons/weapon.h"
#include "weapons/weapon_aim_rotation_center.h"
#include "weapons/weapon_types.h"

namespace test {

class WeaponRange {
public:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr float kWallFace = 20;  // z of the wall's face; the camera stands at z = 0
    static constexpr float kEyeHeight = 1.5f;

    WeaponRange() {
        eng::resetClock();
        eng::registerEngineTypes();
        game::registerDamageTypes();
        game::registerWeaponTypes();
        templates_ = &world.createObject("Templates");
        templates_->setActive(false);  // like the loader's prototypes: copies come out active
        bullet = &templateObject("Bullet");
        bullet->setTag("Bullet");
        bullet->addComponent<game::Bullet>()->MovementType = game::BulletMovementType::Teleport;
        flash = &templateObject("Flash");
        casing = &templateObject("Casing");

        box("Floor", {0, -0.5f, 0}, {100, 1, 100});
        wall = &box("Wall", {0, 0, kWallFace + 0.5f}, {40, 40, 1});
        camera = &world.createObject("Camera");
        camera->transform().setPosition({0, kEyeHeight, 0});
        camera->addComponent<eng::Camera>();

        eng::GameObject& pivot = world.createObject("PivotWeapons");
        pivot.transform().setPosition({0.2f, 1.3f, 0.3f});
        holder = pivot.addComponent<game::WeaponAimRotationCenter>();
        aimNode = &world.createObject("Rifle Position", &pivot.transform());
        aimNode->transform().setLocalPosition({0, 0, 0.1f});
        holder->CreateWeaponPositionReference("Rifle");
        holder->WeaponPositionTransform[0] = aimNode;

        gun = &world.createObject("Gun", &aimNode->transform());
        gun->addComponent<eng::AudioSource>()->playOnAwake = false;
        muzzle = &world.createObject("Shoot_Position", &gun->transform());
        muzzle->transform().setLocalPosition({0, 0.05f, 0.5f});
        slide = &world.createObject("GunSlider", &gun->transform());
        slide->transform().setLocalPosition({0, 0.05f, 0.1f});
        weapon = gun->addComponent<game::Weapon>();
        weapon->WeaponName = "Test Gun";
        weapon->MyCamera = camera->getComponent<eng::Camera>();
        weapon->CrosshairHitMask = -1;
        weapon->BulletPrefab = bullet;
        weapon->MuzzleFlashParticlePrefab = flash;
        weapon->BulletCasingPrefab = casing;
        weapon->Shoot_Position = muzzle;
        weapon->GunSlider = slide;
        weapon->SliderMovementOffset = 0.04f;
        world.tick(kFrame);  // starts
    }
    ~WeaponRange() { eng::resetClock(); }

    eng::GameObject& templateObject(const std::string& name) { return world.createObject(name, &templates_->transform()); }

    eng::GameObject& box(const std::string& name, eng::Vec3 position, eng::Vec3 size) {
        eng::GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<eng::BoxCollider>()->setSize(size);
        return o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

    // The bullets in flight, oldest first.
    std::vector<game::Bullet*> bullets() const {
        std::vector<game::Bullet*> out;
        world.findObjectsOfType(out);
        return out;
    }
    // The live copies of a template (by the template's name).
    std::vector<eng::GameObject*> copiesOf(const eng::GameObject& prototype) const {
        std::vector<eng::GameObject*> out;
        for (const auto& o : world.objects())
            if (o.get() != &prototype && !o->removed() && o->activeInHierarchy() && o->name() == prototype.name())
                out.push_back(o.get());
        return out;
    }

    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::GameObject* bullet = nullptr;
    eng::GameObject* flash = nullptr;
    eng::GameObject* casing = nullptr;
    eng::GameObject* wall = nullptr;
    eng::GameObject* camera = nullptr;
    game::WeaponAimRotationCenter* holder = nullptr;
    eng::GameObject* aimNode = nullptr;
    eng::GameObject* gun = nullptr;
    eng::GameObject* muzzle = nullptr;
    eng::GameObject* slide = nullptr;
    game::Weapon* weapon = nullptr;

private:
    eng::GameObject* templates_ = nullptr;
};

}  // namespace test
