#pragma once
// MainMenuUIHandler: the main menu (build index 1): coins, the music and sound sliders, Play, the three
// web pages, quit and the settings buttons.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

namespace game {

class MainMenuUIHandler : public eng::Component {
public:
    // The last main menu created.
    static inline eng::Ref<MainMenuUIHandler> instance;

    eng::Ref<eng::GameObject> musicvolumeslider;  // carries a slider, 0..1
    eng::Ref<eng::GameObject> soundvolumeslider;
    eng::Ref<eng::Text> Coinstxt;

    void awake() override { instance = this; }
    void start() override;

    // Mode selection next, with a 3 s menu-style loading screen.
    void Play();
    void ChangeMusicVolume();
    void ChangeSoundVolume();
    void MoreGames();
    void Rateus();
    void Privacy();
    void Exit();
    void UIButtonClick();
    // Kept for the buttons that call them; the settings panel itself is switched by a MenuPanelSwitch.
    void RemoveAds() {}
    void Settings() {}
    void BackSettings() {}
};

inline constexpr float kMenuLoadingSeconds = 3.0f;
inline constexpr int kModeSelectionBuildIndex = 2;

}  // namespace game
