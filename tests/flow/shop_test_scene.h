/*
 * Building a ShopScene points the process-wide clock, preference store, asset root and type
 * registrations at a temporary setup, then fills its own world with a GunSelection wired to plain
 * widgets. A test prepares what it needs, calls frame() or run() to tick the world, and reads the
 * outcome through locked(), modelShown() and the public widget pointers. The destructor empties
 * the world first and then puts the asset root and the LoadingHandler values back. Because that
 * state is shared by the process, two of these scenes must not be alive at once.
 */
#pragma once
// A gun shop built in code: four guns priced 0, 400, 800 and 1500, their display models, the labels,
// buttons and bars, a tween system, a scene manager that knows the loading screen, and a fresh store.
// The shop starts on the first frame(); the hand-off record is put back afterwards.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../platform/temp_folder.h"
#include "flow/shop_item.h"
#include "flow/game_manager.h"
#include "flow/gun_selection.h"
#include "flow/loading_handler.h"
#include "flow/shop_types.h"
#include "platform/core/files.h"
#include "platform/core/prefs.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_registration.h"
#include "platform/ui/widgets.h"

namespace test {

// Indexed by gun number; the constructor's loop runs to 4 by hand, so a new price needs that bound
// changed too.
inline constexpr std::array<int, 4> kGunPrices = {0, 400, 800, 1500};

class ShopScene {
    // These initializers run before the constructor body, so they hold the values from before the
    // scene changes anything.
    std::string savedRoot_ = eng::assetRoot();
    int savedIndex_ = game::LoadingHandler::Levelindex;
    bool savedStyle_ = game::LoadingHandler::isgameplay;
    TempFolder assets_, store_;

    template <class T>
    T& widget(const char* name) {
        return *world.createObject(name).addComponent<T>();
    }

public:
    ShopScene() {
        eng::resetClock();
        eng::registerUiTypes();
        game::registerShopTypes();
        eng::prefs().open(store_.path().string());
        std::filesystem::create_directories(assets_.path() / "scenes");
        assets_.write("scenes/loading.json", R"({"objects": [{"name": "Loading"}]})");
        eng::setAssetRoot(assets_.path().string());
        scenes.setBuildList({{6, game::kLoadingSceneName, "scenes/loading.json"}});
        world.addSystem(tweens);

        shop = world.createObject("GunShop").addComponent<game::GunSelection>();
        for (int i = 0; i < 4; ++i) {
            // Each gun gets its own four figures, all between 0 and 1: gun 0 has f = 0.2 and so
            // 0.2, 0.25, 0.3 and 0.1, while gun 3 has 0.8, 0.85, 0.9 and 0.7.
            const float f = 0.2f * static_cast<float>(i + 1);
            shop->items.push_back(eng::Asset<game::CharacterSpecs>::create(
                {"Gun" + std::to_string(i), kGunPrices[static_cast<size_t>(i)], {f, f + 0.05f, f + 0.1f, f - 0.1f}, true}));
            shop->Guns.emplace_back(&world.createObject("Model" + std::to_string(i)));
            shop->SliderImg.emplace_back(&widget<eng::Image>("Bar"));
        }
        detail = &widget<eng::Text>("Detail");
        message = &widget<eng::Text>("Message");
        coins = &widget<eng::Text>("Coins");
        select = &widget<eng::Button>("Select");
        buy = &widget<eng::Button>("Buy");
        buyFade = buy->gameObject().addComponent<eng::CanvasGroup>();
        shop->_detail = detail;
        shop->txtMsg = message;
        shop->Coins = coins;
        shop->_selectBtn = select;
        shop->btnBuy = buy;
    }
    ~ShopScene() {
        world.clear();
        world.removeSystem(tweens);
        game::LoadingHandler::Levelindex = savedIndex_;
        game::LoadingHandler::isgameplay = savedStyle_;
        eng::setAssetRoot(savedRoot_);
        eng::prefs().open(store_.path().string());  // drop what the test wrote
        eng::resetClock();
    }

    void frame() { world.tick(1.0 / 60); }
    // Rounds up to whole frames: run(0.02) ticks at t = 0 and t = 0.0167, so two frames pass, and
    // run(0) passes none.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) frame();
    }
    bool locked(int gun) const { return shop->items[static_cast<size_t>(gun)]->islocked; }
    bool modelShown(int gun) const { return shop->Guns[static_cast<size_t>(gun)]->activeSelf(); }

    game::GameManager& gm = game::GameManager::instance();
    // Declared before the world so that it is destroyed after it, since the world is handed this
    // system in the constructor.
    eng::TweenSystem tweens;
    eng::World world;
    eng::SceneManager scenes{world};
    game::GunSelection* shop = nullptr;
    eng::Text* detail = nullptr;
    eng::Text* message = nullptr;
    eng::Text* coins = nullptr;
    eng::Button* select = nullptr;
    eng::Button* buy = nullptr;
    eng::CanvasGroup* buyFade = nullptr;  // the buy button fades while it cannot be pressed
};

}  // namespace test
