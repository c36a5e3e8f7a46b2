// The message line, the sink that every reportMessage call ends in.
#include "shell/tui/message_line.h"

#include <cstdio>
#include <cstring>

#include "shell/tui/keys.h"
#include "shell/tui/panes.h"
#include "shell/tui/screen_geometry.h"
#include "shell/tui/screen_layers.h"

int showMessageLine(int number, int formulaNumber, const char* text) {
  Screen& s = screen();
  char line[640];
  std::snprintf(line, sizeof line, "[%03d:%02d] %s <Press any key>", number, formulaNumber, text);
  int attr = messageAttribute();
  s.erase(layout.messageWin, attr);
  int end = s.putText(layout.messageWin, 0, 0, line, attr);
  s.refresh(layout.messageWin);
  int last = geometry.messageCols - 1;
  int cursorCol = end < last ? end : last;
  s.setCursor(geometry.messageRow, 1 + cursorCol);
  pushMessageLayer(cursorCol);
  int key = getKey();
  popLayer();
  return key;
}
