#pragma once
// What the player's punch calls on an enemy it strikes: the enemy's hit relay, which decides what the hit
// costs (the player's fists carry no damage value). The relay component on the agent implements it beside
// its component base; the punch finds it on the struck object or its parents.
namespace game {

class EnemyHitReceiver {
public:
    virtual ~EnemyHitReceiver() = default;
    virtual void HitEnemy() = 0;
};

}  // namespace game
