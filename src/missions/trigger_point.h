#pragma once
// TriggerPoint: the level's end trigger, on the end point the level controller reveals when the mission
// count is met. When the player walks in, the screen fades to black and the player leaves for the gun shop
// through the loading screen.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"
#include "platform/ui/graphic.h"

namespace game {

class TriggerPoint : public eng::Component {
public:
    eng::Ref<eng::Image> fadeImage;  // full-screen image, faded to opaque before leaving

    static constexpr float kWaitBeforeFade = 1;
    static constexpr float kFadeSeconds = 3;
    static constexpr int kGunShopBuildIndex = 3;

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    eng::Sequence leaveForGunShop();
};

}  // namespace game
