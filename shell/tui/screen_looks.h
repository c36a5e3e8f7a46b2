// How PC attributes look on the curses terminal: one colour-pair allocator for every part that draws.
#pragma once
#include <curses.h>

// The curses attributes and colour pair of one PC attribute.
struct CursesLook {
  attr_t attrs = A_NORMAL;
  short pair = 0;
};

// Reads the locale's character set and, when `colours` (start_color succeeded), the colours
// of the terminal curses has just started; every colour pair is defined afresh from here on.
void startScreenLooks(bool colours);
// Whether characters go out as UTF-8 (else ASCII with the terminal's line characters).
bool screenIsUtf8();
// The look of PC attribute `attr` (foreground + 16 x background): bold and reverse where the
// terminal lacks the colour, and the pair of its terminal colours, defined the first time
// any part of the program draws that pair.
CursesLook screenLookFor(int attr);
