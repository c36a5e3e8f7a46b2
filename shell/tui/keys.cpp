// The key handler: pane cycling, vertical and horizontal scrolling, the function-key screens.
#include "shell/tui/keys.h"

#include <sys/time.h>

#include <cstring>
#include <ctime>

#include "files/report.h"
#include "shell/common/commands.h"
#include "shell/tui/demo_player.h"
#include "shell/tui/info_screens.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/line_editor.h"
#include "shell/tui/panes.h"
#include "shell/tui/paste.h"
#include "shell/tui/pc_charset.h"
#include "shell/tui/screen_geometry.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// Moves the scroll position of the pane that the pane mode makes current; the main loop clamps it.
void scroll(int d) {
  switch (shellState.paneMode) {
    case PaneFunctions:
      shellState.functionTop = static_cast<int16_t>(shellState.functionTop + d);
      shellState.functionsDirty = 1;
      break;
    case PaneVariables:
      shellState.variableTop = static_cast<int16_t>(shellState.variableTop + d);
      shellState.variablesDirty = 1;
      break;
    default: shellState.formulaBottom = static_cast<int16_t>(shellState.formulaBottom + d); break;
  }
}

// Shows the panes from the scrolled column until Esc answers message 10.
void scrollHorizontally() {
  int offset = 0;
  int key = KeyF5;
  for (;;) {
    offset = nextHorizontalOffset(offset, key);
    bool functions = shellState.paneMode == PaneFunctions;
    refreshPanes(functions ? 0 : offset, functions ? offset : 0);
    showInputLine(lastInputViewOffset());
    key = reportMessage(Msg::HorizontalScroll);  // asks for the next scrolling key; refuses nothing
    if (key == KeyEsc) return;
  }
}
}  // namespace

// While a demonstration runs its script stands in for the keyboard. A bracketed paste comes
// before the keys typed after it, one key at a time.
int getKey() {
  if (shellState.demoRunning) return nextDemoKey();
  for (;;) {
    if (pasteWaiting()) return nextPastedKey();
    setPasteWanted(true);
    int key = screen().readKey(-1);
    setPasteWanted(false);
    if (key != KeyPasted) return key;
  }
}

int getAnswerKey() {
  // The answer is the user's: what is left of a paste does not run after a line that ended
  // with a message, nor answers it.
  if (pasteWaiting()) stopPaste();
  return shellState.demoRunning ? nextDemoKey() : screen().readKey(-1);
}

int nextHorizontalOffset(int offset, int key) {
  // At 80 columns the view moves by half its width, 39 columns; a wider view by its whole
  // width. The last stop shows the end of the pad, and F4 goes back to the stop before.
  int most = maxHorizontalOffset();
  int step = geometry.cols == 80 ? 39 : geometry.viewCols;
  if (offset > most) offset = most;
  if (key == KeyF5) return offset + step < most ? offset + step : most;
  if (key == KeyF4 && offset > 0) return (offset - 1) / step * step;
  return offset;
}

int handleKey(int key, char* buffer) {
  if (key >= 0 && key != KeyEsc) {
    // A line holding a character that the set lacks is refused whole, a command line too:
    // what it would mean with the character left out is not what was typed.
    if (std::strchr(buffer, static_cast<char>(pc::Unknown))) {
      refuse(KeepText, Msg::UnknownSymbol);
      return 1;
    }
    return runCommand(buffer, MaxLineLen + 1);
  }
  switch (key) {
    case KeyEsc:
      shellState.paneMode = static_cast<int16_t>((shellState.paneMode + 1) % PaneModeCount);
      shellState.functionsDirty = 1;
      shellState.variablesDirty = 1;
      break;
    case KeyF1:
      shellState.inputState = KeepText;
      showHelp();
      break;
    case KeyF2:
      shellState.inputState = KeepText;
      showInternalFunctions();
      break;
    case KeyF3:
      shellState.inputState = KeepText;
      showStatus();
      break;
    case KeyF10:
      shellState.inputState = KeepText;
      printReport("prn");
      break;
    case KeyF5: scrollHorizontally(); break;
    case KeyUp: scroll(-1); break;
    case KeyDown: scroll(1); break;
    case KeyPgUp: scroll(-10); break;
    case KeyPgDn: scroll(10); break;
    default: break;
  }
  return 1;
}

double timeOfDaySeconds() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + (now.tv_usec / 10000) / 100.0;
}
