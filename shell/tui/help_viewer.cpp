// The help viewer: the help text file shown 22 lines a page in a pop-up window.
#include <cstdio>
#include <cstring>

#include "shell/tui/data_folder.h"
#include "shell/tui/info_screens.h"
#include "shell/tui/panes.h"
#include "shell/tui/screen_layers.h"
#include "store/messages.h"

namespace {
// More pages than any help text needs; a file that goes on past them is not a help text.
constexpr int MaxHelpPages = 200;
}  // namespace

void restoreStandardScreen() { screen().refresh(layout.frame); }

void showHelp() {
  std::FILE* file = openShippedFile("quorvanx.hlp");
  if (!file) {
    reportMessage(Msg::HelpNotFound);  // F1 has already kept the typed text
    return;
  }
  Screen& s = screen();
  int attr = messageAttribute();
  Win w = createPopupWindow(HelpBox);
  {
    PopupLayer onTop(w, HelpBox);
    // A page that found no line ends the viewer, so a read error cannot page blank pages for ever.
    int shown = 1;
    for (int page = 0; page < MaxHelpPages && shown > 0 && !std::feof(file) && !std::ferror(file); ++page) {
      s.erase(w, attr);
      for (shown = 0; shown < 22; ++shown) {
        char line[81];
        if (!std::fgets(line, sizeof line, file)) break;
        // A longer line goes on as the next shown line; the line end itself is not shown.
        size_t n = std::strcspn(line, "\r\n");
        if (n > 70) n = 70;
        for (size_t i = 0; i < n; ++i)
          if (line[i] == '\t') line[i] = ' ';
        s.putText(w, shown + 1, 2, std::string_view(line, n), attr);
      }
      s.drawFrame(w, Frame::Single, attr);
      s.putText(w, 0, 22, "Quorvane Plus Help Screen", attr);
      s.putText(w, 23, 22, "<To continue, press any key>", attr);
      s.refresh(w);
      setLayerCursor(23, 50);
      s.readKey(-1);
    }
  }
  s.erase(w, attr);
  s.deleteWindow(w);
  std::fclose(file);
  restoreStandardScreen();
}
