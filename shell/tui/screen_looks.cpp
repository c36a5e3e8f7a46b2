// Colour pairs defined once per terminal colour combination, shared by the text screen and the graph.
#include "shell/tui/screen_looks.h"

#include <langinfo.h>
#include <strings.h>

#include "shell/tui/colours.h"
#include "store/state.h"

namespace {
struct Looks {
  bool utf8 = false;
  int colours = 0;  // 16, 8, or 0 without colour
  short nextPair = 1;
  short pairOf[256] = {};  // by terminal foreground x 16 + background; 0 = not defined yet
};
Looks looks;

// Part of resetProcessState: no terminal started, no pair defined.
void resetLooks() { looks = Looks{}; }
const ProcessStateReset looksReset(resetLooks);
}  // namespace

void startScreenLooks(bool colours) {
  looks = Looks{};
  const char* codeset = nl_langinfo(CODESET);
  looks.utf8 = codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
  if (colours) looks.colours = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
}

bool screenIsUtf8() { return looks.utf8; }

CursesLook screenLookFor(int attr) {
  TermStyle style = styleForAttribute(attr & 0xFF, looks.colours);
  CursesLook look;
  look.attrs = (style.bold ? A_BOLD : A_NORMAL) | (style.reverse ? A_REVERSE : A_NORMAL);
  if (!style.useColour) return look;
  int key = (style.fg & 15) * 16 + (style.bg & 15);
  if (looks.pairOf[key] == 0 && looks.nextPair < COLOR_PAIRS && looks.nextPair < 32767) {
    init_pair(looks.nextPair, static_cast<short>(style.fg), static_cast<short>(style.bg));
    looks.pairOf[key] = looks.nextPair++;
  }
  look.pair = looks.pairOf[key];
  return look;
}
