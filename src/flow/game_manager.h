#pragma once
// Named progress operations over UserData. Nothing is cached: every call reads or writes the store, so two
// readers always see the latest write.
#include "flow/game_enums.h"

namespace game {

class GameManager {
public:
    static GameManager* GM;
    static GameManager& instance();

    void SoundEnable();
    void SoundDisable();
    bool soundState() const;  // true when sound is on (so true on a fresh install)

    void selectedLevel(int pLevel);
    int getSelectedLevel() const;
    void ModeSelected(int QuadIndex);
    int getSelectedMode() const;
    void SelectedGun(int QuadIndex);
    int GetSelectedGun() const;
    void SelectedBullet(int QuadIndex);
    int GetSelectedBullet() const;
    void SetLifes(int Lifes);
    int GetLifes() const;

    // Raises the progress counter: it never decreases, and once it holds 11 it stays 11.
    void setCompleteLevel(int levelNumer);
    int getLevelCompleted() const;
    int unlockedLevels() const;

    void UnlockGun(int p);  // ignored for p > 3
    int getUnlockCharacter() const;
    void UnlockBullet(int p);  // ignored for p > 3
    int getUnlockBullet() const;

    int getCoin() const;
    void addCoin(int coin);  // may be negative
    void setCoin(int Coin);
};

}  // namespace game
