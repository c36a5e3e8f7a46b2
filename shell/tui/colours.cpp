// PC colour numbers to terminal colours: the PC order differs from the curses order.
#include "shell/tui/colours.h"

namespace {
// PC black, blue, green, cyan, red, magenta, brown, light grey in terminal numbers.
constexpr int baseColour[8] = {TermBlack, TermBlue, TermGreen, TermCyan, TermRed, TermMagenta, TermYellow, TermWhite};

// Brightness class for monochrome terminals: black, dark colours, light colours.
int lightness(int pc) {
  if (pc == 0) return 0;
  if (pc == 7 || pc >= 9) return 2;
  return 1;
}
}  // namespace

int terminalColour(int pc, int colours) {
  pc &= 15;
  if (colours >= 16) return baseColour[pc & 7] + (pc & 8);
  return baseColour[pc & 7];
}

TermStyle styleForAttribute(int attr, int colours) {
  int fg = attr & 15;
  int bg = (attr >> 4) & 15;
  TermStyle s{};
  if (colours >= 8) {
    s.useColour = true;
    s.fg = terminalColour(fg, colours);
    s.bg = terminalColour(bg, colours);
    // Eight-colour terminals show bright foregrounds as bold; bright backgrounds lose their brightness.
    s.bold = colours < 16 && fg >= 8;
    return s;
  }
  // Without colours a background lighter than the text is shown reversed, bright text as bold.
  s.reverse = lightness(bg) > lightness(fg);
  s.bold = !s.reverse && fg >= 8;
  return s;
}
