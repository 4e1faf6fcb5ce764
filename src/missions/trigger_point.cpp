/*
 * Sends the player to the gun shop about 4 s after entry: a 1 s wait, then a 3 s fade.
 */
#include "missions/trigger_point.h"

#include "flow/loading_handler.h"
#include "missions/mission_tags.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_tweens.h"

namespace game {

void TriggerPoint::start() {
    // Activated up front because leaveForGunShop changes only the image's alpha, not its active
    // state.
    if (fadeImage)
        fadeImage->gameObject().setActive(true);
    else
        eng::log::warning("TriggerPoint: no fadeImage; the level ends without a fade");
}

void TriggerPoint::onTriggerEnter(eng::Collider& other) {
    if (!other.compareTag(kPlayerTag)) return;
    startSequence(leaveForGunShop());
}

eng::Sequence TriggerPoint::leaveForGunShop() {
    co_await eng::waitSeconds(kWaitBeforeFade);
    if (eng::Image* image = fadeImage.get()) eng::alphaTo(*image, 1, kFadeSeconds);
    // Starting the tween does not wait for it, so this equal wait holds the scene change back
    // until the fade is done.
    co_await eng::waitSeconds(kFadeSeconds);
    openThroughLoadingScreen(kGunShopBuildIndex, false);
}

}  // namespace game
