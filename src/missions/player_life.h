#pragma once
// What mission code reads of the player character: whether it has died. The player controller
// implements it beside its component base; the scene controller finds it as the scene's first
// component that has it.
namespace game {

class PlayerLife {
public:
    virtual ~PlayerLife() = default;
    virtual bool hasDied() const = 0;
};

}  // namespace game
