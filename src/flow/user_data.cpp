/*
 * Gives progress entries one shared access object, through which they are written and read as
 * integers under the key that gameEnumKey returns.
 */
#include "flow/user_data.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace game {

UserData* UserData::userData = nullptr;

UserData& UserData::_Instance() {
    if (!userData) userData = new UserData();
    return *userData;
}

void UserData::setData(GameEnums gameEnums, int val) {
    const std::string key(gameEnumKey(gameEnums));
    eng::prefs().setInt(key, val);
    eng::log::info("checking value= " + std::to_string(val));
    eng::log::info("checking enums= " + key);
}

int UserData::getData(GameEnums gameEnums) const {
    // A stored 0 and a key never written look the same to the caller.
    return eng::prefs().getInt(std::string(gameEnumKey(gameEnums)), 0);
}

}  // namespace game
