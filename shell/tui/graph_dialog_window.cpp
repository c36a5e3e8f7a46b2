// The graph set-up dialog on its 10 x 60 window: prompts and typed or scripted answers.
#include "shell/tui/graph_dialog_window.h"

#include <cstdio>
#include <cstring>

#include "graph/setup_questions.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/panes.h"
#include "shell/tui/plot_loop.h"
#include "shell/tui/screen_layers.h"
#include "store/state.h"

namespace {
// A script line: 48 characters, its line end included, and the NUL.
constexpr int ScriptLineSize = 49;
constexpr int WindowCols = GraphDialogBox.cols;

GraphScriptSource scriptSource;

// Part of resetProcessState: no demonstration answers the dialog.
void resetScriptSource() { scriptSource = GraphScriptSource{}; }
const ProcessStateReset scriptSourceReset(resetScriptSource);

// The dialog is drawn in the message colours.
int dialogAttribute() { return messageAttribute(); }

// Whether a demonstration supplies this answer (a line answer, or a key answer).
bool fromScript(bool line) {
  return shellState.demoRunning && (line ? scriptSource.nextLine != nullptr : scriptSource.nextChar != nullptr);
}

// The least room an answer keeps inside the frame, even after a prompt that reaches it.
constexpr int MinAnswerRoom = 12;

// Shows `text` after the prompt, its last part when it is wider than the room left in the frame.
void showAnswer(int row, int col, const char* text, int length) {
  Screen& s = screen();
  // An answer after an over-long prompt covers the prompt's end rather than leaving the window.
  if (col > WindowCols - 1 - MinAnswerRoom) col = WindowCols - 1 - MinAnswerRoom;
  int room = WindowCols - 1 - col;
  int from = length > room - 1 ? length - (room - 1) : 0;
  char blanks[WindowCols + 1];
  std::memset(blanks, ' ', sizeof blanks - 1);
  blanks[room] = '\0';
  s.putText(layout.graphDialog, row, col, blanks, dialogAttribute());
  int end = s.putText(layout.graphDialog, row, col, std::string_view(text + from, length - from), dialogAttribute());
  s.refresh(layout.graphDialog);
  setLayerCursor(row, end);
}

// Reads a typed answer line at (row, col): Enter ends it, Backspace takes back a character,
// Esc leaves the dialog (false). Keys come straight from the keyboard.
bool typeLine(int row, int col, char* out) {
  int length = 0;
  out[0] = '\0';
  for (;;) {
    showAnswer(row, col, out, length);
    int key = screen().readKey(-1);
    if (key == KeyEnter) break;
    if (key == KeyEsc) {
      out[0] = '\0';
      return false;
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
  return true;
}

// An answer line after the prompt at (row, col): typed, or the next script line during a
// demonstration (kept with its line end, which is not drawn). False when Esc leaves the dialog.
bool readAnswerLine(int row, int col, char* out) {
  if (!fromScript(true)) return typeLine(row, col, out);
  if (!scriptSource.nextLine(out, ScriptLineSize)) out[0] = '\0';
  out[ScriptLineSize - 1] = '\0';
  int shown = static_cast<int>(std::strcspn(out, "\r\n"));
  showAnswer(row, col, out, shown);
  return true;
}

// A one-key answer at (row, col), echoed there: a key from the keyboard, or the next script
// character during a demonstration.
int readAnswerKey(int row, int col) {
  Screen& s = screen();
  s.refresh(layout.graphDialog);
  setLayerCursor(row, col);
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

// The dialog's questions on its window: typed answers, or a demonstration's script.
class WindowAnswers : public DialogAnswers {
 public:
  bool answerLine(int row, const char* prompt, char* out) override {
    // A long earlier answer leaves characters behind a shorter prompt; the row starts clean.
    showAnswer(row, 2, "", 0);
    return readAnswerLine(row, writePrompt(row, prompt), out);
  }
  // Esc leaves the dialog; every other key is an answer.
  bool answerKey(int row, int col, const char* prompt, int& key) override {
    writePrompt(row, prompt);
    key = readAnswerKey(row, col);
    return key != KeyEsc;
  }
  bool askAgain() override { return true; }

 private:
  // Writes a prompt at (row, 2) and returns the column after it.
  static int writePrompt(int row, const char* text) {
    return screen().putText(layout.graphDialog, row, 2, text, dialogAttribute());
  }
};
}  // namespace

void setGraphScriptSource(const GraphScriptSource& source) { scriptSource = source; }

namespace {
// Asks the questions in the dialog box; false when Esc ended them (refused answers are asked
// for again). The box stands over the screen until the answers are in.
bool askInDialog(GraphAnswers& a) {
  Screen& s = screen();
  Win w = layout.graphDialog;

  // The dialog stays centred and is shown again after a change of the terminal's size.
  PopupLayer onTop(w, GraphDialogBox);
  s.erase(w, dialogAttribute());
  s.drawFrame(w, Frame::Double, dialogAttribute());
  s.putText(w, 0, 22, "Graph Setup", dialogAttribute());
  s.putText(w, 1, 2, "Separate all numbers with commas---", dialogAttribute());

  WindowAnswers io;
  if (askGraphQuestions(io, a) != DialogEnd::Answered) return false;
  s.refresh(w);
  if (shellState.demoRunning) {
    // The viewer reads the answers before the plot, with a key pressed now.
    s.discardTypedKeys();
    s.readKey(-1);
  }
  return true;
}
}  // namespace

void runGraphDialog() {
  GraphAnswers a;
  if (!askInDialog(a)) return;
  closeTextScreen();
  plotGraph(a.autoY, a.square, a.colour, a.grid, a.good);
}
