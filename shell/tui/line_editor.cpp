// The line editor: insertion, deletion, cursor movement and the sliding view of the input line.
#include "shell/tui/line_editor.h"

#include <cstring>

#include "shell/tui/key_codes.h"
#include "shell/tui/keys.h"
#include "shell/tui/panes.h"
#include "shell/tui/screen_geometry.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
int cursor = 0;       // survives from edit to edit so that a kept line reopens where it was
int viewOffset = 0;

// Part of resetProcessState: the cursor and the view at the line's start.
void resetLineEditor() {
  cursor = 0;
  viewOffset = 0;
}
const ProcessStateReset lineEditorReset(resetLineEditor);

// Mirrors the buffer on the input pad.
void drawBuffer(const char* buffer) {
  screen().erase(layout.inputPad, inputAttribute());
  screen().putText(layout.inputPad, 0, 0, buffer, inputAttribute());
}

void show(int offset) {
  viewOffset = offset;
  showInputLine(offset);
  screen().setCursor(geometry.inputRow, 5 + cursor - offset);
}
}  // namespace

int inputViewOffset(int c) {
  // 74 columns at 80: the view jumps by 40 once the cursor passes its last column and
  // stops where the end of a full line is in view.
  int width = geometry.inputViewCols;
  if (c <= width) return 0;
  int offset = ((c - width) / 40 + 1) * 40;
  int most = MaxLineLen - width > 0 ? MaxLineLen - width : 0;
  return offset > most ? most : offset;
}

void redrawInputLine() { show(inputViewOffset(cursor)); }

int lastInputViewOffset() { return viewOffset; }

int inputCursor() { return cursor; }

void resetInputCursor() { cursor = 0; }

int editInputLine(char* buffer, bool cursorAtEnd) {
  screen().erase(layout.inputPad, inputAttribute());
  int length = static_cast<int>(std::strlen(buffer));
  if (length == 0) {
    cursor = 0;
    show(0);
    int key = getKey();
    if (key < 32) return key;
    buffer[0] = static_cast<char>(key);
    buffer[1] = '\0';
    length = cursor = 1;
  } else if (cursorAtEnd || cursor > length) {
    cursor = length;
  }
  drawBuffer(buffer);
  for (;;) {
    show(inputViewOffset(cursor));
    int key = getKey();
    if (key == KeyEnter) {
      buffer[length] = '\0';
      return 0;
    }
    switch (key) {
      case KeyLeft:
        if (cursor > 0) --cursor;
        continue;
      case KeyRight:
        if (cursor < length) ++cursor;
        continue;
      case KeyHome:
        cursor = 0;
        continue;
      case KeyEnd:
        cursor = length;
        continue;
      case KeyBackspace:
        if (cursor == 0) continue;
        --cursor;
        [[fallthrough]];
      case KeyDel:
        if (cursor < length) {
          std::memmove(buffer + cursor, buffer + cursor + 1, static_cast<size_t>(length - cursor));
          --length;
          drawBuffer(buffer);
        }
        continue;
      default: break;
    }
    if (key >= 32) {
      if (length < MaxLineLen) {
        std::memmove(buffer + cursor + 1, buffer + cursor, static_cast<size_t>(length - cursor + 1));
        buffer[cursor++] = static_cast<char>(key);
        ++length;
        drawBuffer(buffer);
      }
      continue;
    }
    buffer[length] = '\0';
    show(inputViewOffset(cursor));
    return key;
  }
}
