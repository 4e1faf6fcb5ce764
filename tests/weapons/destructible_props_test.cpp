// The game's destructible props as shipped: each breaks into its committed broken copy, whose pieces
// build their meshes and convex colliders without a warning and fall apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/engine_types.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "weapons/destructible_object.h"
#include "weapons/destructible_piece.h"

namespace game {
namespace {

// Loads a shipped prop template named by the parameter, places a copy at height 2, destroys it and
// follows what takes its place. The broken copy is found in the world by name; its pieces are
// checked for meshes and collider vertices, and their heights are compared before and after a
// short fall. One log capture spans the whole run, so a warning from loading, breaking or falling
// fails the test at the end.
class DestructibleProps : public testing::TestWithParam<const char*> {};

TEST_P(DestructibleProps, BreakIntoPiecesThatBuildAndFall) {
    eng::registerEngineTypes();
    eng::resetClock();
    const std::string savedRoot = eng::assetRoot();
    eng::setAssetRoot(METRO_SOURCE_DIR "/assets");
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::SceneLoader loader{world};
    eng::LogCapture log;
    eng::GameObject* prop = loader.loadTemplate(std::string("templates/") + GetParam() + ".json");
    // Restored before the first assertion, because a failed ASSERT returns at once and would leave
    // later tests with this root.
    eng::setAssetRoot(savedRoot);
    ASSERT_NE(prop, nullptr);
    eng::GameObject& placed = world.instantiate(*prop, {0, 2, 0}, eng::Quat::identity());
    world.tick(0.02);
    placed.getComponent<DestructibleObject>()->DestroyObject();
    world.tick(0.02);

    const std::string brokenName = prop->name() + " Fractured";
    eng::GameObject* broken = nullptr;
    // Only a live, active object counts, so an inactive or removed one of the same name is passed
    // over.
    for (const auto& o : world.objects())
        if (!o->removed() && o->activeInHierarchy() && o->name() == brokenName) broken = o.get();
    ASSERT_NE(broken, nullptr);
    std::vector<DestructiblePiece*> pieces;
    broken->getComponentsInChildren(pieces);
    ASSERT_FALSE(pieces.empty());
    std::vector<float> startHeights;
    for (DestructiblePiece* piece : pieces) {
        const auto* renderer = piece->gameObject().getComponent<eng::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->mesh, nullptr);
        EXPECT_EQ(renderer->mesh->positions().size(), piece->vertices.size());
        EXPECT_FALSE(piece->gameObject().getComponent<eng::MeshCollider>()->vertices().empty());
        startHeights.push_back(piece->transform().position().y);
    }
    // Fifteen steps of 0.02 s make 0.3 s. Free fall under earth gravity would cover about 0.44 m,
    // so the 0.1 m asked for leaves slack for contacts. The piece pointers have to stay valid
    // through these ticks.
    for (int i = 0; i < 15; ++i) world.tick(0.02);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_LT(pieces[i]->transform().position().y, startHeights[i] - 0.1f) << "piece " << i << " falls";
    for (const eng::LogLine& line : log.lines())
        if (line.level != eng::LogLevel::Info) ADD_FAILURE() << line.text;
    eng::resetClock();
}

// substr(13) cuts the prefix, so destructible_crate is reported as crate; a name shorter than 13
// characters would throw.
INSTANTIATE_TEST_SUITE_P(Shipped, DestructibleProps,
                         testing::Values("destructible_crate", "destructible_barrel", "destructible_barrier"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param).substr(13); });

}  // namespace
}  // namespace game
