// How PC text colours become terminal colours on terminals of 16, 8 or no colours.
#pragma once

// The terminal colour numbers of the curses order (black, red, green, yellow, blue,
// magenta, cyan, white; +8 for the bright forms).
inline constexpr int TermBlack = 0, TermRed = 1, TermGreen = 2, TermYellow = 3, TermBlue = 4,
                     TermMagenta = 5, TermCyan = 6, TermWhite = 7;

// What one PC attribute byte becomes on a terminal.
struct TermStyle {
  bool useColour;  // fg and bg are meaningful
  int fg, bg;      // terminal colour numbers
  bool bold;
  bool reverse;
};

// The terminal colour for PC colour `pc` (0-15; higher bits are ignored) on a terminal of
// `colours` colours (16 or more, or 8).
int terminalColour(int pc, int colours);
// The style of PC attribute `attr` (foreground + 16 x background, low byte used) on a
// terminal with `colours` colours (0 when it has none).
TermStyle styleForAttribute(int attr, int colours);
