// Shared fixture for the terminal shell tests: a headless 25 x 80 screen and a fresh worksheet.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eval/result_basis.h"
#include "shell/common/commands.h"
#include "shell/common/turn.h"
#include "shell/tui/demo_player.h"
#include "shell/tui/headless_screen.h"
#include "shell/tui/line_editor.h"
#include "shell/tui/main_loop.h"
#include "shell/tui/message_line.h"
#include "shell/tui/panes.h"
#include "shell/tui/pc_charset.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

// Joins texts and numbers into one string (kept out of operator+ chains, which some
// optimising compilers warn about falsely).
inline std::string joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) out += p;
  return out;
}
inline std::string num(int i) { return std::to_string(i); }

struct SeenMessage {
  int number;
  int formula;
  std::string text;
};

inline std::vector<SeenMessage> seenMessages;

// Records each message and shows it on the message line as the program does.
inline int recordingMessageLine(int number, int formula, const char* text) {
  seenMessages.push_back({number, formula, text});
  return showMessageLine(number, formula, text);
}

class TuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    seenMessages.clear();
    term = std::make_unique<HeadlessScreen>();
    setScreen(term.get());
    setUpScreen();
    installTerminalHooks();
    setMessageSink(recordingMessageLine);
    shellState.memoryBaseline = 1 << 30;
    drawScreenFrame();
  }
  void TearDown() override { resetProcessState(); }
  // Enters lines as the batch program does, without the screen.
  static void enter(std::initializer_list<const char*> lines) {
    for (const char* l : lines) runBatchTurn(l);
  }
  // Runs one main-loop turn on `buffer` with `keys` queued for it.
  void turn(std::initializer_list<int> keys) {
    for (int k : keys) term->keys.push_back(k);
    runTurn(buffer);
  }
  void typeLine(const char* text) {
    term->pushText(text);
    turn({13});
  }
  // Puts a formula straight into the table, as the parser and evaluator would leave it.
  static void putFormula(int slot, const std::string& input, const char* result, int refCount) {
    Formula& f = FormulaTable[slot];
    f.active = 1;
    f.refCount = static_cast<int16_t>(refCount);
    ASSERT_TRUE(makeHeapText(f.inputText, input));
    ASSERT_TRUE(makeHeapText(f.resultText, result));
    noteResultBasis(slot);  // the staged text stands as this line's result
    if (slot > lastFormula) lastFormula = static_cast<int16_t>(slot);
  }
  // Screen row `row`, `width` cells from `col`.
  std::string row(int r, int col = 0, int width = 80) const { return term->text(r, col, width); }
  unsigned char ch(int r, int c) const { return term->at(r, c).ch; }
  int attr(int r, int c) const { return term->at(r, c).attr; }

  std::unique_ptr<HeadlessScreen> term;
  char buffer[MaxLineLen + 1] = "";
};
