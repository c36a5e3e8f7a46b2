// The title screen: the product name in block letters, the version and a timed key wait.
#include <time.h>

#include <cstdio>

#include "shell/tui/info_screens.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/keys.h"
#include "shell/tui/panes.h"
#include "shell/tui/pc_charset.h"
#include "shell/tui/screen_layers.h"
#include "store/state.h"

namespace {
// Letters drawn with '#' full block, 'u' upper half, 'l' lower half, ' ' blank; 7 x 8 each.
constexpr const char* bigLetters[8][8] = {
    {"l#####l", "##   ##", "##   ##", "##   ##", "##   ##", "## ul##", "##  u#l", "u####uu"},  // Q
    {"##   ##", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", "u#####u"},  // U
    {"l#####l", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", "u#####u"},  // O
    {"######l", "##   ##", "##   ##", "######u", "##  #l ", "##   #l", "##   ##", "uu   uu"},  // R
    {"##   ##", "##   ##", "##   ##", "##   ##", "u#l l#u", " ## ## ", " u#l#u ", "  u#u  "},  // V
    {"  l#l  ", " l#u#l ", "##   ##", "##   ##", "#######", "##   ##", "##   ##", "uu   uu"},  // A
    {"##l  ##", "###l ##", "## #l##", "##  ###", "##   ##", "##   ##", "##   ##", "uu   uu"},  // N
    {"#######", "##     ", "##     ", "######u", "##     ", "##     ", "##     ", "#######"},  // E
};
// The second word in letters two rows high, 3 wide each.
constexpr const char* smallLetters[4][2] = {
    {"#u#", "#uu"},  // P
    {"#  ", "#ll"},  // L
    {"# #", "#l#"},  // U
    {"#uu", "ll#"},  // S
};

char blockChar(char c) {
  switch (c) {
    case '#': return static_cast<char>(pc::FullBlock);
    case 'u': return static_cast<char>(pc::UpperHalf);
    case 'l': return static_cast<char>(pc::LowerHalf);
    default: return ' ';
  }
}

// Writes one letter row translated to block characters.
void putBlocks(Win w, int row, int col, const char* pattern, int attr) {
  char text[16];
  int n = 0;
  for (; pattern[n] && n < 15; ++n) text[n] = blockChar(pattern[n]);
  screen().putText(w, row, col, std::string_view(text, static_cast<size_t>(n)), attr);
}
}  // namespace

void showTitleScreen() {
  Screen& s = screen();
  // The title keeps its 80 x 25 size, centred on a larger screen in the formula colours.
  s.erase(layout.frame, formulaAttribute);
  s.refresh(layout.frame);
  Win w = createPopupWindow(TitleBox);
  {
    PopupLayer onTop(w, TitleBox);
    s.erase(w, formulaAttribute);
    s.drawFrame(w, Frame::Block, formulaAttribute);
    // The name area is columns 5 to 73; eight letters with one-column gaps are centred in it.
    constexpr int nameLeft = 5 + 3;
    for (int row = 0; row < 8; ++row)
      for (int k = 0; k < 8; ++k) putBlocks(w, 2 + row, nameLeft + k * 8, bigLetters[k][row], formulaAttribute);
    constexpr int plusLeft = 74 - (4 * 3 + 3);
    for (int row = 0; row < 2; ++row)
      for (int k = 0; k < 4; ++k) putBlocks(w, 11 + row, plusLeft + k * 4, smallLetters[k][row], formulaAttribute);
    char version[96];
    std::snprintf(version, sizeof version, "%57sVersion %4.2f", "", ProgramVersion);
    s.putText(w, 13, 5, version, formulaAttribute);
    s.putText(w, 23, 33, "(Press any key)", formulaAttribute);
    s.refresh(w);
    setLayerCursor(23, 48);
    // A key typed during the first two seconds is kept and ends the wait once they are over.
    double start = timeOfDaySeconds();
    int key = KeyNone;
    for (;;) {
      double elapsed = timeOfDaySeconds() - start;
      if (elapsed < 0) elapsed += 86400.0;  // midnight passed
      double remaining = 2.0 - elapsed;
      if (remaining <= 0) break;
      if (key != KeyNone) {
        // Short steps, each ending in a screen update, so that an ending signal that comes
        // meanwhile is acted on at once rather than after the pause.
        double step = remaining < 0.1 ? remaining : 0.1;
        timespec pause{0, static_cast<long>(step * 1e9)};
        nanosleep(&pause, nullptr);
        s.update();
        continue;
      }
      key = s.readKey(static_cast<int>(remaining * 1000) + 1);
    }
    if (key == KeyNone) s.readKey(-1);
  }
  s.deleteWindow(w);
}
