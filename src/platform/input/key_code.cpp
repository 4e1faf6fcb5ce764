/*
 * Converts key codes to their names and back through one table generated from METRO_KEY_CODES, so
 * a name's index is its enumerator's value.
 */
#include "platform/input/key_code.h"

#include <array>

namespace eng {
namespace {

constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
#define METRO_KEY_NAME(name) #name,
    METRO_KEY_CODES(METRO_KEY_NAME)
#undef METRO_KEY_NAME
};

}  // namespace

std::string_view keyCodeName(KeyCode key) {
    const int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCodeCount ? kNames[static_cast<size_t>(index)] : kNames[0];
}

KeyCode keyCodeFromName(std::string_view name) {
    // Index 0 is None, which the fallback below returns anyway.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace eng
