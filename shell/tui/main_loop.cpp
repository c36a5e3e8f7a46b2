// The terminal program: start-up in its fixed order, the turn of the main loop, the end.
#include "shell/tui/main_loop.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "eval/recalc.h"
#include "eval/work_budget.h"
#include "files/datafile.h"
#include "files/memory.h"
#include "files/rawfile.h"
#include "files/setupfile.h"
#include "graph/setup_dialog.h"
#include "graph/surface.h"
#include "graph/terminal_surface.h"
#include "shell/common/commands.h"
#include "shell/common/turn.h"
#include "shell/tui/demo_player.h"
#include "shell/tui/info_screens.h"
#include "shell/tui/keys.h"
#include "shell/tui/line_editor.h"
#include "shell/tui/message_line.h"
#include "shell/tui/panes.h"
#include "shell/tui/screen_curses.h"
#include "shell/tui/stop_key.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// The graph command: the dialog and the plot, then the text screen made afresh. The panes
// are drawn at once, since a refused function list keeps its text and the next turn would
// not rebuild them.
void runGraphCommand() {
  runGraphDialog();
  setUpScreen();
  drawScreenFrame();
  rebuildFormulaPane();
  int mode = shellState.paneMode;
  if (mode == 1 || mode == 3) rebuildFunctionPane();
  if (mode == 2 || mode == 3) rebuildVariablePane();
}

void clampSideScroll() {
  int16_t& v = shellState.variableTop;
  int16_t& f = shellState.functionTop;
  int vMax = variableCount - 20 > 1 ? variableCount - 20 : 1;
  int fMax = functionCount - 19 > 1 ? functionCount - 19 : 1;
  if (v > vMax) v = static_cast<int16_t>(vMax);
  if (v < 1) v = 1;
  if (f > fMax) f = static_cast<int16_t>(fMax);
  if (f < 1) f = 1;
}

void printUsage() {
  std::fputs(
      "Usage: qvn [FILE | 0]\n"
      "The qvn scientific worksheet calculator for the terminal (80 x 25 or larger).\n"
      "  FILE       load this data file at start (default: qvn.dat in the working folder)\n"
      "  0          start with an empty worksheet (any word beginning with 0)\n"
      "  --help     show this text\n"
      "  --version  show the version\n"
      "Leave the program with the command quit (saves qvn.dat and qvn.set) or nosave.\n"
      "To run lines from a file or a pipe, use qvn-batch.\n",
      stdout);
}

// The worksheet and options the run starts with, in start-up order.
void loadStartFiles(const char* argument) {
  if (argument && argument[0] == '0') {
    clearAll();
    shellState.memoryBaseline = availableMemoryBytes();
  } else {
    loadDataFile(argument ? argument : "qvn.dat");
  }
  // A failed load leaves an empty worksheet; it still needs its 100 % mark.
  if (shellState.memoryBaseline <= 0) shellState.memoryBaseline = availableMemoryBytes();
  loadSetupFile("qvn.set");
  updateFormulaAttribute();
}
}  // namespace

void installTerminalHooks() {
  setMessageSink(showMessageLine);
  ShellHooks hooks;
  hooks.deleteFunctionPane = deleteFunctionPane;
  hooks.deleteVariablePane = deleteVariablePane;
  hooks.redrawFrame = drawScreenFrame;
  hooks.runGraph = runGraphCommand;
  hooks.startDemo = startDemonstration;
  hooks.hasInputLine = true;
  setShellHooks(hooks);
  // Esc or Ctrl-C stops a long recalculation, graph pass or integral.
  setInterruptPoll(stopKeyPressed);
  resetStopKeyClock();
  // During a demonstration the graph dialog takes its answers from the script.
  GraphScriptSource script;
  script.nextLine = demoScriptLine;
  script.nextChar = demoScriptChar;
  setGraphScriptSource(script);
}

void runTurn(char* buffer) {
  clampSideScroll();
  writeMemoryDisplay();
  int16_t before = shellState.inputState;
  int mode = shellState.paneMode;
  if (before != KeepText) {
    rebuildFormulaPane();
    if (shellState.functionsDirty && (mode == 1 || mode == 3)) rebuildFunctionPane();
    shellState.functionsDirty = 0;
    if (shellState.variablesDirty && (mode == 2 || mode == 3)) rebuildVariablePane();
    shellState.variablesDirty = 0;
  }
  refreshPanes(0, 0);
  if (before != KeepText && before != KeepTextAtEnd) buffer[0] = '\0';
  int key = editInputLine(buffer, before == KeepTextAtEnd);
  shellState.inputState = Normal;
  beginTurnWork();
  if (!handleKey(key, buffer) && buffer[0] != '\0') enterParsedLine(buffer);
  if (programEnding) return;
  if (shellState.inputState == Normal) recalculate();
  reportWorkStop();
}

int runQvn(int argc, char** argv) {
  const char* argument = argc > 1 ? argv[1] : nullptr;
  if (argument && std::strcmp(argument, "--help") == 0) {
    printUsage();
    return 0;
  }
  if (argument && std::strcmp(argument, "--version") == 0) {
    std::printf("qvn %4.2f\n", ProgramVersion);
    return 0;
  }
  if (!isatty(STDIN_FILENO)) {
    std::fputs("qvn: standard input is not a terminal; to run lines from a file or a pipe use qvn-batch\n", stderr);
    return 2;
  }
  // Only the character type follows the locale: numbers are read and written with ".".
  std::setlocale(LC_CTYPE, "");
  const char* error = "";
  Screen* terminal = startCursesScreen(&error);
  if (!terminal) {
    std::fprintf(stderr, "qvn: %s\n", error);
    return 2;
  }
  setScreen(terminal);
  // A save beyond the file-size limit then fails with its message instead of killing the run.
  ignoreFileSizeSignal();
  setGraphSurface(terminalGraphSurface());
  setUpScreen();
  installTerminalHooks();
  loadStartFiles(argument);
  showTitleScreen();
  drawScreenFrame();
  // Even when the first turn keeps a start-up message's text, the formula pane shows the worksheet.
  rebuildFormulaPane();
  char buffer[MaxLineLen + 1] = "";
  while (!programEnding) runTurn(buffer);
  setGraphSurface(nullptr);
  endCursesScreen();
  return 0;
}
