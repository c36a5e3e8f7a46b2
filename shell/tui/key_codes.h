// The program's key codes: ordinary keys are their character code, extended keys the negated scan code.
#pragma once

inline constexpr int KeyNone = -1000;  // no key came within a timed wait
inline constexpr int KeyPasted = -1001;  // a paste was queued for the line editor (paste.h)
inline constexpr int KeyBackspace = 8;
inline constexpr int KeyTab = 9;
inline constexpr int KeyEnter = 13;
inline constexpr int KeyEsc = 27;
inline constexpr int KeyF1 = -59;
inline constexpr int KeyF2 = -60;
inline constexpr int KeyF3 = -61;
inline constexpr int KeyF4 = -62;
inline constexpr int KeyF5 = -63;
inline constexpr int KeyF6 = -64;
inline constexpr int KeyF7 = -65;
inline constexpr int KeyF8 = -66;
inline constexpr int KeyF9 = -67;
inline constexpr int KeyF10 = -68;
inline constexpr int KeyHome = -71;
inline constexpr int KeyUp = -72;
inline constexpr int KeyPgUp = -73;
inline constexpr int KeyLeft = -75;
inline constexpr int KeyCentre = -76;
inline constexpr int KeyRight = -77;
inline constexpr int KeyEnd = -79;
inline constexpr int KeyDown = -80;
inline constexpr int KeyPgDn = -81;
inline constexpr int KeyIns = -82;
inline constexpr int KeyDel = -83;
inline constexpr int KeyF11 = -133;
inline constexpr int KeyF12 = -134;
