// The graph set-up dialog on its 10 x 60 window: prompts, answers, the checks of the list and the X range.
#include "graph/setup_dialog.h"

#include <cstdio>
#include <cstring>

#include "graph/graph_settings.h"
#include "graph/plot.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/panes.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// An answer line: 49 typed characters and the NUL.
constexpr int AnswerSize = 50;
// A script line: 48 characters, its line end included, and the NUL.
constexpr int ScriptLineSize = 49;
constexpr int WindowRow = 7, WindowCol = 19, WindowCols = 60;

GraphScriptSource scriptSource;

// The dialog is drawn in the message colours.
int dialogAttribute() { return messageAttribute(); }

// Whether a demonstration supplies this answer (a line answer, or a key answer).
bool fromScript(bool line) {
  return shellState.demoRunning && (line ? scriptSource.nextLine != nullptr : scriptSource.nextChar != nullptr);
}

// Shows `text` after the prompt, its last part when it is wider than the room left in the frame.
void showAnswer(int row, int col, const char* text, int length) {
  Screen& s = screen();
  int room = WindowCols - 1 - col;
  int from = length > room - 1 ? length - (room - 1) : 0;
  char blanks[WindowCols + 1];
  std::memset(blanks, ' ', sizeof blanks - 1);
  blanks[room > 0 ? room : 0] = '\0';
  s.putText(layout.graphDialog, row, col, blanks, dialogAttribute());
  int end = s.putText(layout.graphDialog, row, col, std::string_view(text + from, length - from), dialogAttribute());
  s.refresh(layout.graphDialog);
  s.setCursor(WindowRow + row, WindowCol + end);
}

// Reads a typed answer line at (row, col): Enter ends it, Backspace takes back a character,
// Esc gives an empty answer. Keys come straight from the keyboard.
void typeLine(int row, int col, char* out) {
  int length = 0;
  out[0] = '\0';
  for (;;) {
    showAnswer(row, col, out, length);
    int key = screen().readKey(-1);
    if (key == KeyEnter) break;
    if (key == KeyEsc) {
      length = 0;
      break;
    }
    if (key == KeyBackspace) {
      if (length > 0) --length;
    } else if (key >= 32 && key < 256 && length < AnswerSize - 1) {
      out[length++] = static_cast<char>(key);
    } else {
      screen().beep();
    }
    out[length] = '\0';
  }
  out[length] = '\0';
  showAnswer(row, col, out, length);
}

// An answer line after the prompt at (row, col): typed, or the next script line during a
// demonstration (kept with its line end, which is not drawn).
void readAnswerLine(int row, int col, char* out) {
  if (!fromScript(true)) {
    typeLine(row, col, out);
    return;
  }
  if (!scriptSource.nextLine(out, ScriptLineSize)) out[0] = '\0';
  out[ScriptLineSize - 1] = '\0';
  int shown = static_cast<int>(std::strcspn(out, "\r\n"));
  showAnswer(row, col, out, shown);
}

// A one-key answer at (row, col), echoed there: a key from the keyboard, or the next script
// character during a demonstration.
int readAnswerKey(int row, int col) {
  Screen& s = screen();
  s.refresh(layout.graphDialog);
  s.setCursor(WindowRow + row, WindowCol + col);
  int key;
  if (fromScript(false)) {
    key = scriptSource.nextChar();
  } else {
    key = s.readKey(-1);
  }
  if (key >= 32 && key < 256) {
    char shown[2] = {static_cast<char>(key), '\0'};
    s.putText(layout.graphDialog, row, col, shown, dialogAttribute());
  }
  s.refresh(layout.graphDialog);
  return key;
}

// Writes a prompt at (row, 2) and returns the column after it.
int prompt(int row, const char* text) {
  return screen().putText(layout.graphDialog, row, 2, text, dialogAttribute());
}

// Step 3: the numbers read replace the first entries, the rest become 0.
void takeFunctionList(const char* line) {
  int n[5] = {};
  int got = std::sscanf(line, "%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4]);
  if (got < 0) got = 0;
  for (int k = 0; k < 4; ++k) graphSettings.functions[k] = static_cast<int16_t>(k < got ? n[k] : 0);
}

// Checks the four entries; returns the number of good ones, or -1 after any message.
int checkFunctionList() {
  bool refused = false;
  int good = 0;
  for (int16_t number : graphSettings.functions) {
    if (number == 0) continue;
    if (number < 1 || number > MaxFunctions || FunctionTable[number - 1].name[0] == '\0') {
      reportMessage(Msg::GraphFunctionNotFound);
      refused = true;
    } else if (FunctionTable[number - 1].paramCount != 1) {
      reportMessage(Msg::GraphTooManyParams, FunctionTable[number - 1].name.data());
      refused = true;
    } else {
      ++good;
    }
  }
  if (good == 0) {
    reportMessage(Msg::GraphNoFunctions);
    refused = true;
  }
  return refused ? -1 : good;
}

// Reads up to two numbers into `a` and `b`; fields without a number keep their value.
void takeRange(const char* line, double& a, double& b) {
  double v[2] = {a, b};
  int got = std::sscanf(line, "%lf,%lf", &v[0], &v[1]);
  if (got >= 1) a = v[0];
  if (got >= 2) b = v[1];
}
}  // namespace

void setGraphScriptSource(const GraphScriptSource& source) { scriptSource = source; }

void runGraphDialog() {
  Screen& s = screen();
  Win w = layout.graphDialog;
  GraphSettings& g = graphSettings;
  char text[AnswerSize + 32];
  char answer[AnswerSize];

  s.erase(w, dialogAttribute());
  s.drawFrame(w, Frame::Double, dialogAttribute());
  s.putText(w, 0, 22, "Graph Setup", dialogAttribute());
  s.putText(w, 1, 2, "Separate all numbers with commas---", dialogAttribute());

  std::snprintf(text, sizeof text, "Functions (4 max): [%d,%d,%d,%d]: ", g.functions[0], g.functions[1], g.functions[2],
                g.functions[3]);
  readAnswerLine(2, prompt(2, text), answer);
  if (answer[0] != '\0') takeFunctionList(answer);
  int good = checkFunctionList();
  if (good < 0) {
    shellState.inputState = KeepText;
    return;
  }

  for (;;) {
    std::snprintf(text, sizeof text, "X range [%lf,%lf]: ", g.xMin, g.xMax);
    // A long earlier range leaves characters behind a shorter prompt; the row starts clean.
    showAnswer(3, 2, "", 0);
    readAnswerLine(3, prompt(3, text), answer);
    if (answer[0] != '\0') takeRange(answer, g.xMin, g.xMax);
    if (g.xMin == g.xMax) {
      reportMessage(Msg::GraphValuesEqual);
      continue;
    }
    if (g.xMax < g.xMin) {
      double t = g.xMin;
      g.xMin = g.xMax;
      g.xMax = t;
    }
    break;
  }

  prompt(4, "Automatic Y range ([y] or n)?: ");
  int autoY = readAnswerKey(4, 33);
  int square = 0;
  if (autoY == 'n') {
    std::snprintf(text, sizeof text, "Y range [%lf,%lf]: ", g.yMin, g.yMax);
    readAnswerLine(5, prompt(5, text), answer);
    if (answer[0] != '\0') takeRange(answer, g.yMin, g.yMax);
  } else {
    prompt(5, "Square X and Y intervals? (y or [n])?: ");
    square = readAnswerKey(5, 41);
  }
  prompt(6, "Color ([y] or n)?: ");
  int colour = readAnswerKey(6, 21);
  prompt(7, "Grid (<h>oriz, <v>ert, <b>oth or [n]one)?: ");
  int grid = readAnswerKey(7, 45);
  s.refresh(w);
  if (shellState.demoRunning) {
    // The viewer reads the answers before the plot, with a key pressed now.
    s.discardTypedKeys();
    s.readKey(-1);
  }

  closeTextScreen();
  plotGraph(autoY, square, colour, grid, good);
}
