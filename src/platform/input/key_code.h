#pragma once
// Key codes of the keyboard and the mouse buttons, and their names as input settings and scripts spell
// them ("W", "Space", "LeftArrow", "Mouse0").
#include <string_view>

namespace eng {

// One list gives both the enumeration and the names. (The parameter is not named X: the list has a key X.)
#define METRO_KEY_CODES(KEY)                                                                                   \
    KEY(None) KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M)       \
    KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z) KEY(Alpha0)     \
    KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8)            \
    KEY(Alpha9) KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow) KEY(Space) KEY(Return) KEY(Escape)  \
    KEY(Backspace) KEY(Tab) KEY(Delete) KEY(Insert) KEY(Home) KEY(End) KEY(PageUp) KEY(PageDown)               \
    KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt) KEY(Minus)    \
    KEY(Equals) KEY(Comma) KEY(Period) KEY(Slash) KEY(Backquote) KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5)       \
    KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12) KEY(Mouse0) KEY(Mouse1) KEY(Mouse2)

enum class KeyCode {
#define METRO_KEY_ENUM(name) name,
    METRO_KEY_CODES(METRO_KEY_ENUM)
#undef METRO_KEY_ENUM
    Count
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The key's name, exactly as `keyCodeFromName` accepts it; "None" for out-of-range values.
std::string_view keyCodeName(KeyCode key);
// Exact, case-sensitive match; KeyCode::None for an unknown name.
KeyCode keyCodeFromName(std::string_view name);

// Mouse0 is the left button, Mouse1 the right one, Mouse2 the middle one.
constexpr bool isMouseButton(KeyCode key) { return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2; }
constexpr KeyCode mouseButtonKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }
constexpr int mouseButtonIndex(KeyCode key) { return static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0); }
constexpr int kMouseButtonCount = 3;

}  // namespace eng
