// The character as a scene places it: its settings and footstep list come from scene data, and at start
// the weapons in its hand are put away (Default layer, collider off, hidden) with none selected.
#include <gtest/gtest.h>

#include "locomotion_scene.h"
#include "platform/scene/scene_loader.h"
#include "weapons/weapon_types.h"

namespace {

TEST(LocomotionSceneData, SettingsLoadAndCarriedWeaponsArePutAwayAtStart) {
    test::LocomotionScene s;
    // The scene's constructor registers the engine and player types only; the loader needs this to
    // create the "Weapon" component.
    game::registerWeaponTypes();
    // The ground mask 513 is 1 + 512, bits 0 and 9: the Default and Walls layers. The weapon is
    // referred to by its path from the root object, so it has to resolve to the child created by
    // the same load.
    const auto scene = eng::SceneLoader::parse(R"({"objects": [
        {"name": "Officer", "layer": 10, "components": [
            {"type": "CapsuleCollider"}, {"type": "Rigidbody"}, {"type": "Animator"}, {"type": "AudioSource"},
            {"type": "ThirdPersonController", "Speed": 4, "WhatIsGround": 513, "MaxFootstepTime": 0.14,
             "FootstepAudioClips": [{"SurfaceTag": "street",
                                     "AudioClips": ["audio/footstep_concrete_1.wav", "audio/footstep_concrete_2.wav"]}],
             "Weapons": [{"path": "Officer/Pistol"}]}],
         "children": [{"name": "Pistol", "layer": 14, "components": [{"type": "BoxCollider"}, {"type": "Weapon"}]}]}]})",
                                               "officer.json");
    ASSERT_TRUE(scene);
    eng::SceneLoader loader(s.world);
    const auto roots = loader.instantiate(*scene);
    ASSERT_EQ(roots.size(), 1u);
    auto* officer = roots[0]->getComponent<game::ThirdPersonController>();
    ASSERT_NE(officer, nullptr);
    EXPECT_EQ(officer->Speed, 4);
    EXPECT_EQ(officer->WhatIsGround, 513);
    ASSERT_EQ(officer->FootstepAudioClips.size(), 1u);
    EXPECT_EQ(officer->FootstepAudioClips[0].SurfaceTag, "street");
    EXPECT_EQ(officer->FootstepAudioClips[0].AudioClips.size(), 2u);
    ASSERT_EQ(officer->Weapons.size(), 1u);

    // The values checked above come straight from loading. The first frame runs the character's
    // start, so the checks on putting weapons away must come after it.
    s.frame();
    const game::Weapon* pistol = officer->Weapons[0].get();
    ASSERT_NE(pistol, nullptr);
    EXPECT_FALSE(pistol->gameObject().activeSelf());
    // The data put the pistol on layer 14, so 0 here means it was moved.
    EXPECT_EQ(pistol->gameObject().layer(), 0);
    EXPECT_FALSE(pistol->gameObject().getComponent<eng::BoxCollider>()->enabled());
    EXPECT_EQ(officer->WeaponID, -1);
    EXPECT_EQ(officer->WeaponInUse.get(), nullptr);
    // The data names no such object, so the character must have made it and attached it to itself.
    EXPECT_NE(officer->DirectionTransform.get(), nullptr);
    EXPECT_EQ(officer->DirectionTransform->transform().parent(), &officer->transform());
}

}  // namespace
