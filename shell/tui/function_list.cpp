// The internal-functions list: a pop-up of the 39 built-in functions in two columns.
#include <cstdio>

#include "shell/tui/info_screens.h"
#include "shell/tui/panes.h"
#include "shell/tui/pc_charset.h"
#include "shell/tui/screen_layers.h"
#include "store/internal_functions.h"

// Fills a window from the function table, holds it until one key arrives, whose value is ignored,
// then deletes it and restores the screen beneath.
void showInternalFunctions() {
  Screen& s = screen();
  int attr = messageAttribute();
  Win w = createPopupWindow(FunctionListBox);
  {
    // The inner block ends this layer's lifetime before the window it refers to is deleted.
    PopupLayer onTop(w, FunctionListBox);
    s.erase(w, attr);
    s.drawFrame(w, Frame::Single, attr);
    s.putText(w, 0, 21, "Internal Functions", attr);
    s.putText(w, 22, 23, "<Press any key>", attr);
    s.putText(w, 1, 1, "PI = 3.14159265358979323846", attr);
    // No terminating NUL, so it must be passed with its length of 1.
    static constexpr char bar[] = {static_cast<char>(pc::VLine)};
    for (int k = 0; k < InternalFunctionCount; ++k) {
      const InternalFunction& f = InternalFunctionTable[k];
      char text[96];
      std::snprintf(text, sizeof text, "%s%s", f.name, f.hint);
      // Entries 0 and 1 share row 2; entry 38 lands on row 21, just above the key prompt.
      int row = k / 2 + 2;
      if (k % 2 == 0) {
        s.putText(w, row, 1, text, attr);
        s.putText(w, row, 30, std::string_view(bar, 1), attr);
      } else {
        s.putText(w, row, 31, text, attr);
      }
    }
    s.refresh(w);
    setLayerCursor(22, 38);
    s.readKey(-1);
  }
  s.deleteWindow(w);
  restoreStandardScreen();
}
