#pragma once
// LoadingHandler: the loading screen ("LoadingScene"). Every scene change goes through it: the leaving
// screen writes the hand-off record below and opens the loading screen, which fills its bar and then
// opens build index `Levelindex`. Menu style fills over `timedelay` and loads at once when full;
// gameplay style fills over 6 s and starts an asynchronous load after `timedelay` of real time.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"
#include "platform/ui/graphic.h"

namespace game {

class LoadingHandler : public eng::Component {
public:
    // The hand-off record: process-wide, untouched by scene loads.
    static inline int Levelindex = 1;
    static inline float timedelay = 5.0f;
    static inline bool isgameplay = false;

    eng::Ref<eng::Image> slider;  // the progress bar, a horizontal fill

    void start() override;
    // Ad hooks around the loading screen; they carry no behaviour.
    void LoadAds() {}
    void unloadAds() {}

private:
    eng::Sequence gameplayStyleLoad(int buildIndex);
};

// The gameplay-style bar runs this long, whatever `timedelay` says.
inline constexpr float kGameplayFillSeconds = 6.0f;
inline constexpr float kAdHookDelaySeconds = 0.3f;
inline constexpr const char* kLoadingSceneName = "LoadingScene";
inline constexpr int kMainMenuBuildIndex = 1;

// Writes the build index (and the loading style, when given) into the record, then opens the loading
// screen by name.
void openThroughLoadingScreen(int levelindex);
void openThroughLoadingScreen(int levelindex, bool gameplayStyle);

}  // namespace game
