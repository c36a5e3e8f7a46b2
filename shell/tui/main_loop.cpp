// The terminal program: start-up in its fixed order, the turn of the main loop, the end.
#include "shell/tui/main_loop.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "eval/recalc.h"
#include "eval/work_budget.h"
#include "files/datafile.h"
#include "files/memory.h"
#include "files/rawfile.h"
#include "files/setupfile.h"
#include "graph/picture_files.h"
#include "shell/tui/graph_dialog_window.h"
#include "shell/tui/guided_tour.h"
#include "shell/tui/terminal_surface.h"
#include "shell/common/commands.h"
#include "shell/common/turn.h"
#include "shell/tui/data_folder.h"
#include "shell/tui/demo_player.h"
#include "shell/tui/file_names.h"
#include "shell/tui/info_screens.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/keys.h"
#include "shell/tui/line_editor.h"
#include "shell/tui/message_line.h"
#include "shell/tui/panes.h"
#include "shell/tui/paste.h"
#include "shell/tui/relayout.h"
#include "shell/tui/rescue.h"
#include "shell/tui/screen_geometry.h"
#include "shell/tui/terminal_signals.h"
#include "shell/tui/screen_curses.h"
#include "shell/tui/stop_key.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// The graph command: the dialog and the plot, then the text screen made afresh. The panes
// are drawn at once, since a refused function list keeps its text and the next turn would
// not rebuild them. What the key p wrote is told on the message line of the new screen.
void runGraphCommand() {
  runGraphDialog();
  setUpScreen();
  drawScreenFrame();
  rebuildFormulaPane();
  if (showsFunctionPane()) rebuildFunctionPane();
  if (showsVariablePane()) rebuildVariablePane();
  if (pictureFilesToReport()) {
    refreshPanes(0, 0);  // the message waits for its key over the whole new screen
    reportPictureFiles();
  }
}


void printUsage() {
  // The folders of the files that come with the program, as they are searched.
  std::string folders = "the working folder";
  DataFolders data = dataFolders();
  for (int i = 0; i < data.count; ++i) folders += ", else " + data.folder[i];
  std::fputs(
      "Usage: qvn [FILE | 0]\n"
      "The qvn scientific worksheet calculator for the terminal (80 x 24 or larger).\n"
      "  FILE       load this data file at start (default: qvn.dat in the working folder)\n"
      "  0          start with an empty worksheet (any word beginning with 0)\n"
      "  --help     show this text\n"
      "  --version  show the version\n"
      "Leave the program with the command quit (saves qvn.dat and qvn.set) or nosave.\n"
      "To run lines from a file or a pipe, use qvn-batch.\n"
      "Where it looks for its files:\n"
      "  qvn.dat, qvn.set  the worksheet and the options: the working folder\n",
      stdout);
  std::printf("  quorvanx.hlp      the help file (F1): %s\n", folders.c_str());
  std::printf("  demo.scr          the demonstration (demo): %s\n", folders.c_str());
  std::fputs("  prn               the analysis report (F10) is written in the working folder\n", stdout);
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
  // What was just loaded (or the empty worksheet) is what a rescue compares with.
  markWorksheetSaved();
}

// Set once the start files are loaded: before that a quit has nothing of the user's to save.
bool startFilesLoaded = false;

int quietMessages(int, int, const char*) { return 'y'; }

// Ctrl-C or q on the notice of a too small terminal: the quit command, saves included;
// when a save fails the program stays open.
bool quitFromSizeNotice() {
  if (startFilesLoaded) {
    endGuidedTourNow();  // the user's worksheet is saved, not the tour's
    MessageSink previous = messageSink();
    setMessageSink(quietMessages);
    char line[] = "quit";
    runCommand(line, sizeof line);
    setMessageSink(previous);
    if (!programEnding) return false;
  }
  setGraphScreen(nullptr, nullptr);
  endCursesScreen();
  std::exit(0);
}

[[noreturn]] void onEndSignal(int sig) { rescueAndExit(sig); }
}  // namespace

void installTerminalHooks() {
  setMessageSink(showMessageLine);
  ShellHooks hooks;
  hooks.deleteFunctionPane = deleteFunctionPane;
  hooks.deleteVariablePane = deleteVariablePane;
  hooks.redrawFrame = drawScreenFrame;
  hooks.runGraph = runGraphCommand;
  hooks.startDemo = [](const char* name) { return startDemonstration(name); };
  hooks.startTour = startGuidedTour;
  hooks.pathOfTypedName = typedNameToPath;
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

namespace {
// Set when the last edit ended with a key that acts on the screen (Esc, a function, cursor or
// scrolling key) rather than running the line: what was typed stays for the next edit.
bool keepTypedLine = false;

// Set when a turn's recalculation was stopped but its text is kept: the panes must still show
// what the worksheet now holds (the lines not reached as not evaluated) at the next edit.
bool panesBehind = false;

// Part of resetProcessState: the next edit starts from an empty line.
void resetKeptLine() {
  keepTypedLine = false;
  panesBehind = false;
}
const ProcessStateReset keptLineReset(resetKeptLine);
}  // namespace

void runTurn(char* buffer) {
  // A tour that has ended gives the user's worksheet and screen back before anything is drawn.
  if (finishEndedTour()) {
    buffer[0] = '\0';
    keepTypedLine = false;
    panesBehind = false;
    resetInputCursor();
  }
  clampSideScroll();
  writeMemoryDisplay();
  int16_t before = shellState.inputState;
  if (before != KeepText || panesBehind) {
    panesBehind = false;
    rebuildFormulaPane();
    if (shellState.functionsDirty && showsFunctionPane()) rebuildFunctionPane();
    shellState.functionsDirty = 0;
    if (shellState.variablesDirty && showsVariablePane()) rebuildVariablePane();
    shellState.variablesDirty = 0;
  }
  refreshPanes(0, 0);
  // A paste that stopped at a line with a message says, once, how much of it did not run.
  if (int notRun = takeLinesNotRun()) reportMessage(Msg::PasteNotRun, notRun);
  if (before != KeepText && before != KeepTextAtEnd && !keepTypedLine) buffer[0] = '\0';
  int key = editInputLine(buffer, before == KeepTextAtEnd);
  shellState.inputState = Normal;
  // The edit ended because the tour did: nothing the tour typed runs on the user's worksheet.
  if (tourSheetInUse() && !shellState.demoRunning) return;
  keepTypedLine = key < 0 || key == KeyEsc;
  LineCommand keyCommand{[](char* line, void* k) { return handleKey(*static_cast<int*>(k), line) != 0; }, &key};
  TurnOutcome outcome = runLine(buffer, keyCommand);
  if (!outcome.recalculated) return;
  // The line was taken before the recalculation met its error: kept, it would be stored again
  // by the next Enter, and the stored formula would stay out of the pane. The next turn shows
  // the worksheet as it now is.
  if (!outcome.stopped && shellState.inputState == KeepText) shellState.inputState = Normal;
  // A turn whose work was stopped keeps the typed text to be run again, except a line that was
  // stored as a new formula or function before the stop, for the same reason.
  if (outcome.stopped) {
    if (outcome.stored) shellState.inputState = Normal;
    panesBehind = true;
  }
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
  // The screen would go into the file or pipe, and the user would type blind.
  if (!isatty(STDOUT_FILENO)) {
    std::fputs("qvn: standard output is not a terminal; to write a report to a file use qvn-batch\n", stderr);
    return 2;
  }
  // Only the character type follows the locale: numbers are read and written with ".".
  std::setlocale(LC_CTYPE, "");
  // Until the start files are loaded there is nothing a rescue would keep.
  markWorksheetSaved();
  installSignalHandlers();
  TerminalEvents events;
  events.resized = relayOutScreen;
  events.quitRequested = quitFromSizeNotice;
  events.endSignal = onEndSignal;
  setTerminalEvents(events);
  const char* error = "";
  Screen* terminal = startCursesScreen(&error);
  if (!terminal) {
    std::fprintf(stderr, "qvn: %s\n", error);
    return 2;
  }
  setScreen(terminal);
  // A save beyond the file-size limit then fails with its message instead of killing the run.
  ignoreFileSizeSignal();
  useTerminalGraphScreen();
  setUpScreen();
  installTerminalHooks();
  loadStartFiles(argument);
  startFilesLoaded = true;
  announceRescueFile();
  showTitleScreen();
  drawScreenFrame();
  setMainScreenShown(true);
  // Even when the first turn keeps a start-up message's text, the formula pane shows the worksheet.
  rebuildFormulaPane();
  char buffer[MaxLineLen + 1] = "";
  while (!programEnding) {
    runTurn(buffer);
    if (int sig = pendingEndSignal()) rescueAndExit(sig);
  }
  setGraphScreen(nullptr, nullptr);
  endCursesScreen();
  return 0;
}
