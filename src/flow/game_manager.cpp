/*
 * Gives the menu screens named reads and writes of the integers kept in UserData, one GameEnums
 * entry per kind of progress. Callers go through instance(), and each operation fetches the store
 * again through data(). Most setters write what they are given; the level counter and the two
 * unlock setters apply a condition first.
 */
#include "flow/game_manager.h"

#include "flow/user_data.h"

namespace game {

namespace {
UserData& data() { return UserData::_Instance(); }
// The counter value reached by completing the last sniper level; it is never raised past.
constexpr int kFinalLevelCounter = 11;
constexpr int kHighestUnlockIndex = 3;
}  // namespace

GameManager* GameManager::GM = nullptr;

GameManager& GameManager::instance() {
    // Created on first use and kept from then on; nothing here deletes it.
    if (!GM) GM = new GameManager();
    return *GM;
}

// The stored flag is inverted: 0 means on and 1 means off, and soundState reads every value but 0
// as off.
void GameManager::SoundEnable() { data().setData(GameEnums::Sound, 0); }
void GameManager::SoundDisable() { data().setData(GameEnums::Sound, 1); }
bool GameManager::soundState() const { return data().getData(GameEnums::Sound) == 0; }

void GameManager::selectedLevel(int pLevel) { data().setData(GameEnums::SelectedLevel, pLevel); }
int GameManager::getSelectedLevel() const { return data().getData(GameEnums::SelectedLevel); }
void GameManager::ModeSelected(int QuadIndex) { data().setData(GameEnums::SelectedMode, QuadIndex); }
int GameManager::getSelectedMode() const { return data().getData(GameEnums::SelectedMode); }
void GameManager::SelectedGun(int QuadIndex) { data().setData(GameEnums::SelectedGun, QuadIndex); }
int GameManager::GetSelectedGun() const { return data().getData(GameEnums::SelectedGun); }
void GameManager::SelectedBullet(int QuadIndex) { data().setData(GameEnums::SelectedBullet, QuadIndex); }
int GameManager::GetSelectedBullet() const { return data().getData(GameEnums::SelectedBullet); }
void GameManager::SetLifes(int Lifes) { data().setData(GameEnums::Lifes, Lifes); }
int GameManager::GetLifes() const { return data().getData(GameEnums::Lifes); }

void GameManager::setCompleteLevel(int levelNumer) {
    // With 4 stored, 6 is written and 3 changes nothing; with 11 stored, the second branch writes
    // 11 again whatever was passed.
    if (data().getData(GameEnums::CompletedLevel) <= levelNumer &&
        data().getData(GameEnums::CompletedLevel) != kFinalLevelCounter) {
        data().setData(GameEnums::CompletedLevel, levelNumer);
    } else if (data().getData(GameEnums::CompletedLevel) == kFinalLevelCounter) {
        data().setData(GameEnums::CompletedLevel, kFinalLevelCounter);
    }
}
int GameManager::getLevelCompleted() const { return data().getData(GameEnums::CompletedLevel); }
int GameManager::unlockedLevels() const { return data().getData(GameEnums::CompletedLevel); }

void GameManager::UnlockGun(int p) {
    // Only the upper end is checked, and a lower p replaces a higher stored one.
    // GunSelection::buyItem therefore passes the larger of the stored and the new index.
    if (p <= kHighestUnlockIndex) data().setData(GameEnums::UnlockGun, p);
}
int GameManager::getUnlockCharacter() const { return data().getData(GameEnums::UnlockGun); }
void GameManager::UnlockBullet(int p) {
    if (p <= kHighestUnlockIndex) data().setData(GameEnums::UnlockBullet, p);
}
int GameManager::getUnlockBullet() const { return data().getData(GameEnums::UnlockBullet); }

int GameManager::getCoin() const { return data().getData(GameEnums::coins); }
// Adds to the stored balance: 200 with a coin of -50 becomes 150. setCoin replaces the balance
// instead.
void GameManager::addCoin(int coin) { data().setData(GameEnums::coins, data().getData(GameEnums::coins) + coin); }
void GameManager::setCoin(int Coin) { data().setData(GameEnums::coins, Coin); }

}  // namespace game
