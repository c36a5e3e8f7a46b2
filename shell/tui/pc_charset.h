// The PC character set: the codes the program draws with and their Unicode forms.
#pragma once
#include <cstdint>

namespace pc {
inline constexpr unsigned char Triangle = 0x10;
inline constexpr unsigned char VLine = 0xB3;
inline constexpr unsigned char HLine = 0xC4;
inline constexpr unsigned char TopLeft = 0xDA;
inline constexpr unsigned char TopRight = 0xBF;
inline constexpr unsigned char BottomLeft = 0xC0;
inline constexpr unsigned char BottomRight = 0xD9;
inline constexpr unsigned char DVLine = 0xBA;
inline constexpr unsigned char DHLine = 0xCD;
inline constexpr unsigned char DTopLeft = 0xC9;
inline constexpr unsigned char DTopRight = 0xBB;
inline constexpr unsigned char DBottomLeft = 0xC8;
inline constexpr unsigned char DBottomRight = 0xBC;
inline constexpr unsigned char FullBlock = 0xDB;
inline constexpr unsigned char LowerHalf = 0xDC;
inline constexpr unsigned char UpperHalf = 0xDF;
inline constexpr unsigned char LeftHalf = 0xDD;
inline constexpr unsigned char RightHalf = 0xDE;
// Stands on the input line for a typed character that the set has no code for (a black
// square): the line shows where it was, and running the line refuses it.
inline constexpr unsigned char Unknown = 0xFE;
}  // namespace pc

// The Unicode character that PC code `c` shows (code 0 shows as a blank).
char32_t pcToUnicode(unsigned char c);
// The PC code of Unicode character `u`, or -1 when the PC set has none.
int unicodeToPc(char32_t u);
// The PC code that typed Unicode character `u` (32 or above) enters: the look-alikes of the
// operators and of the blank that text from web pages and documents carries are read as
// those (multiplication and division signs, the minus sign, no-break and thin spaces), any
// other character the set has is its code, and one it lacks is pc::Unknown.
int typedToPc(char32_t u);
