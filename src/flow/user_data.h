#pragma once
// The only code that turns a progress entry into a preference key and touches the store for it.
#include "flow/game_enums.h"

namespace game {

class UserData {
public:
    static UserData* userData;
    // Created on first use and kept until the process ends.
    static UserData& _Instance();

    // Writes `val` under the member's key, then logs "checking value= <val>" and "checking enums= <key>".
    void setData(GameEnums gameEnums, int val);
    // The stored integer; 0 when the key was never written.
    int getData(GameEnums gameEnums) const;
};

}  // namespace game
