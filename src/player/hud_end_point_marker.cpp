/*
 * Asks each frame whether the live level has an active end point, and if so places the arrow above
 * it and writes the player's distance. Nothing is remembered about the level, so a new level or a
 * hidden end point takes effect on the next update. Without an arrow image the distance text is
 * not updated either.
 */
#include "player/hud_end_point_marker.h"

#include <cmath>
#include <string>

#include "missions/metro_level_controller.h"
#include "platform/scene/world.h"
#include "player/hud_screen_marker.h"

namespace game {
namespace {

// The live level's end point while it is shown, else null.
const eng::GameObject* revealedEndPoint() {
    const Metro_LevelController* controller = Metro_LevelController::Instance.get();
    const METRO_LevelInfo* level = controller ? controller->liveLevel() : nullptr;
    const eng::GameObject* end = level ? level->endPoint.get() : nullptr;
    return end && end->activeInHierarchy() ? end : nullptr;
}

}  // namespace

void HudEndPointMarker::update() {
    eng::Image* arrow = Arrow.get();
    if (!arrow) return;
    const eng::GameObject* end = revealedEndPoint();
    eng::GameObject& arrowObject = arrow->gameObject();
    const eng::Vec3 target = end ? end->transform().position() + eng::Vec3{0, HeightAboveEndPoint, 0} : eng::Vec3{};
    // Placement can fail, for example with no main camera; the arrow is then hidden instead of
    // staying at an old position.
    const bool shown = end && placeOverWorldPoint(*arrow, target, EdgeMargin);
    if (arrowObject.activeSelf() != shown) arrowObject.setActive(shown);
    eng::Text* distance = Distance.get();
    if (!distance) return;
    // The search repeats each frame until a player is found, so one that appears later is picked
    // up.
    if (!Player) Player = gameObject().world() ? gameObject().world()->findWithTag("Player") : nullptr;
    const eng::GameObject* player = Player.get();
    // Measured to the end point itself, not to the raised arrow target, and rounded to the nearest
    // metre: 44.6 gives "45 m". The text is emptied whenever the arrow is hidden.
    distance->text = shown && player ? std::to_string(std::lround(eng::distance(player->transform().position(), end->transform().position()))) + " m" : "";
}

}  // namespace game
