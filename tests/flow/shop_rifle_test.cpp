// The shop's display rifles and the shop scene as shipped.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "flow/gun_selection.h"
#include "flow/rifle_model.h"
#include "flow/shop_types.h"
#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/math/vec.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"
#include "../platform/temp_folder.h"

namespace {

// Checks the display rifles from the bare mesh up to the finished shop. The mesh tests call
// buildRifleMesh() for each model number and inspect the geometry without a world. The component
// test adds RifleModel to objects and looks at the MeshRenderer next to it. The scene test loads
// the gun shop's JSON, runs one frame and follows the references the shop holds; since it changes
// the process-wide asset root and clock, it sets them back at the end.
TEST(RifleMesh, FourLowPolyRiflesOfSaneSizeAndShape) {
    std::set<int> triangleCounts;
    for (int model = 0; model < game::kRifleModelCount; ++model) {
        SCOPED_TRACE(model);
        const auto mesh = game::buildRifleMesh(model);
        ASSERT_TRUE(mesh);
        const auto& indices = mesh->triangles(0);
        ASSERT_EQ(indices.size() % 3, 0u);
        const size_t triangles = indices.size() / 3;
        EXPECT_GE(triangles, 200u);
        EXPECT_LE(triangles, 800u);
        triangleCounts.insert(static_cast<int>(triangles));
        const size_t vertices = mesh->positions().size();
        // The winding check below reads positions and normals through these indices, so an index
        // out of range has to stop the test here.
        for (uint32_t i : indices) ASSERT_LT(i, vertices);
        ASSERT_EQ(mesh->normals().size(), vertices);
        ASSERT_EQ(mesh->colors().size(), vertices);
        for (const eng::Vec3& n : mesh->normals()) ASSERT_NEAR(eng::length(n), 1.0f, 1e-4f);

        // A long gun lying along X, centred on the origin: a metre or so long, a hand span high.
        const eng::Bounds& b = mesh->bounds();
        const eng::Vec3 size = b.size();
        EXPECT_GT(size.x, 0.9f);
        EXPECT_LT(size.x, 2.0f);
        EXPECT_GT(size.y, 0.15f);
        EXPECT_LT(size.y, size.x * 0.5f);
        EXPECT_LT(size.z, size.y);
        EXPECT_NEAR(eng::length(b.center), 0.0f, 1e-4f);

        // Every face is lit from outside: its normal points away from the triangle's side of the gun.
        for (size_t t = 0; t < indices.size(); t += 3) {
            const eng::Vec3 a = mesh->positions()[indices[t]], p = mesh->positions()[indices[t + 1]],
                            q = mesh->positions()[indices[t + 2]];
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise. A positive dot product with the stored normal means that winding
            // and lighting agree on which side is outside.
            const eng::Vec3 winding = eng::cross(p - a, q - a);
            // A triangle with next to no area has no usable direction, so it is skipped.
            if (eng::length(winding) < 1e-9f) continue;
            ASSERT_GT(eng::dot(winding, mesh->normals()[indices[t]]), 0.0f) << "triangle " << t / 3;
        }
    }
    EXPECT_GE(triangleCounts.size(), 2u);  // not one mesh in four colours
    // Numbers outside the models give an empty result instead of a mesh, which RifleModel relies
    // on to draw nothing.
    EXPECT_FALSE(game::buildRifleMesh(4));
    EXPECT_FALSE(game::buildRifleMesh(-1));
}

TEST(RifleMesh, ModelsDifferInSilhouette) {
    std::vector<eng::Vec3> sizes;
    for (int model = 0; model < game::kRifleModelCount; ++model) sizes.push_back(game::buildRifleMesh(model)->bounds().size());
    // Compares each pair once by the length of the difference between their sizes, so a gap of a
    // little over 0.03 along a single axis is enough.
    for (size_t i = 0; i < sizes.size(); ++i)
        for (size_t j = i + 1; j < sizes.size(); ++j)
            EXPECT_GT(eng::length(sizes[i] - sizes[j]), 0.03f) << i << " and " << j;
}

TEST(RifleModelComponent, UnknownModelLogsAndDrawsNothing) {
    game::registerShopTypes();
    eng::World world;
    eng::LogCapture capture;
    world.createObject("Good").addComponent<game::RifleModel>();
    auto* bad = world.createObject("Bad").addComponent<game::RifleModel>();
    bad->model = 9;
    // The number is changed after addComponent(), so awake() is called by hand to make the
    // component act on 9.
    bad->awake();
    EXPECT_TRUE(world.find("Good")->getComponent<eng::MeshRenderer>()->mesh);
    EXPECT_TRUE(capture.contains("RifleModel on Bad: no rifle model 9; nothing drawn"));
}

// The shipped scene: every collaborator the shop indexes is there and wired.
TEST(ShopSceneData, ShipsFourGunsModelsAndBarsWithFreshInstallState) {
    // The types are registered before the load, because the scene file names its components by
    // type.
    eng::registerEngineTypes();
    game::registerShopTypes();
    const std::string savedRoot = eng::assetRoot();
    eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
    test::TempFolder store;
    eng::prefs().open(store.path().string());
    eng::resetClock();
    {
        // Declared before the world, so that it is destroyed after it.
        eng::TweenSystem tweens;
        eng::World world;
        world.addSystem(tweens);
        eng::SceneManager scenes(world);
        scenes.setBuildList({{3, "GunShop", "scenes/gun_shop.json"}});
        eng::LogCapture capture;
        ASSERT_TRUE(scenes.loadScene(3));
        // One frame lets the shop start, so the checks see the state it sets up from an empty
        // store as well as the file's data.
        world.tick(1.0 / 60);
        std::vector<game::GunSelection*> shops;
        world.findObjectsOfType(shops);
        ASSERT_EQ(shops.size(), 1u);
        const game::GunSelection& shop = *shops[0];
        ASSERT_EQ(shop.items.size(), 4u);
        ASSERT_EQ(shop.Guns.size(), 4u);
        ASSERT_EQ(shop.SliderImg.size(), 4u);
        // Below any price from 0 up, so the first gun may be free while the rest must still rise
        // in price.
        int previousPrice = -1;
        for (size_t i = 0; i < 4; ++i) {
            ASSERT_TRUE(shop.items[i]) << i;
            EXPECT_GT(shop.items[i]->ItemPrice, previousPrice) << i;  // dearer guns further along
            previousPrice = shop.items[i]->ItemPrice;
            EXPECT_EQ(shop.items[i]->SpecsValues.size(), 4u) << i;
            EXPECT_EQ(shop.items[i]->islocked, i != 0) << i;
            ASSERT_TRUE(shop.Guns[i]) << i;
            const auto* rifle = shop.Guns[i]->getComponent<game::RifleModel>();
            ASSERT_TRUE(rifle) << i;
            EXPECT_EQ(rifle->model, static_cast<int>(i));
            EXPECT_EQ(shop.Guns[i]->activeSelf(), i == 0) << i;
            EXPECT_TRUE(shop.SliderImg[i]) << i;
        }
        EXPECT_TRUE(shop._detail && shop._selectBtn && shop.btnBuy && shop.Coins && shop.txtMsg);
        EXPECT_EQ(shop.Coins->text, "0");
        // Each captured line becomes a failure of its own, so even a harmless message from loading
        // the shipped scene fails the test.
        for (const auto& line : capture.lines()) ADD_FAILURE() << line.text;
        // The lock flag sits on the item assets and not on scene objects, so a gun left open here
        // could show up in a later user of the same assets.
        for (auto& item : shops[0]->items) item->islocked = true;  // the assets outlive the scene
        // The objects go while the tween system is still registered, since the world tells its
        // systems about each object it removes.
        world.clear();
        world.removeSystem(tweens);
    }
    // Called after the block, when the scene and its references to the assets are gone.
    eng::unloadUnusedAssets();
    eng::setAssetRoot(savedRoot);
    eng::resetClock();
}

}  // namespace
