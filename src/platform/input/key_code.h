#pragma once
// Key codes of the keyboard and the mouse buttons, and their names as input settings and scripts spell
// them ("W", "Space", "LeftArrow", "Mouse0").
#include <string_view>

namespace eng {

// One list gives both the enumeration and the names.
#define METRO_KEY_CODES(X)                                                                              \
    X(None) X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) \
    X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                                            \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) \
    X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                                                  \
    X(Space) X(Return) X(Escape) X(Backspace) X(Tab) X(Delete) X(Insert) X(Home) X(End) X(PageUp)       \
    X(PageDown) X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)        \
    X(Minus) X(Equals) X(Comma) X(Period) X(Slash) X(Backquote)                                         \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                        \
    X(Mouse0) X(Mouse1) X(Mouse2)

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
