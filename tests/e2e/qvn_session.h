// Shared set-up of the qvn screen tests: fixture files, start-up and the common waits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/harness/terminal.h"
#include "tests/e2e/harness/workdir.h"

namespace e2e {

// The options as a setup file stores them; the defaults are those of a fresh program.
struct SetupValues {
  int16_t decimals = 15;
  int16_t graphon = 0;
  int16_t graphoff = 0;
  int16_t iterations = 50;
  double solvedif = 1e-07;
  // clrformf, clrformb, clrfuncf, clrfuncb, clrvarif, clrvarib, clrmessf, clrmessb,
  // clrinpuf, clrinpub, clrboard
  int16_t colours[11] = {11, 1, 1, 7, 4, 7, 1, 3, 0, 7, 15};
};

// The 49 bytes of a setup file holding `values`.
std::string setupFileBytes(const SetupValues& values);

// The terminal colour index that shows a PC colour number 0..15.
int terminalColour(int pcColour);

std::string qvnBinary();
std::string qvnBatchBinary();

// Runs qvn-batch on `lines` in a folder of its own and returns what it printed on standard output.
std::string batchReport(const std::vector<std::string>& lines);

// `text` cut or padded with blanks to `width` characters.
std::string padded(const std::string& text, size_t width);

class QvnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Starts qvn in the test's folder with the given arguments.
  Terminal& launch(std::vector<std::string> args, int cols = 80, int rows = 25,
                   const std::string& termType = "xterm-256color");
  // Waits for the title screen and presses a key to leave it; then waits for the frame.
  void passTitleScreen();
  // A default setup file, no data file, started with "0": the main screen of an empty worksheet.
  Terminal& startEmpty(const SetupValues& setup = SetupValues());
  // Types a line and presses Enter.
  void enter(const std::string& line);
  // Types a line, presses Enter and waits for the formula pane's bottom row to show `bottom`.
  void enterAndExpectBottom(const std::string& line, const std::string& bottom);
  // Whether `text` stands at (row, col); a "►" in it also matches the other right-pointing triangle.
  bool shows(int row, int col, const std::string& text) const;
  bool waitShows(int row, int col, const std::string& text, int timeoutMs = 5000);
  // Waits for a message with its prefix on the message line.
  bool waitForMessage(const std::string& prefixAndText, int timeoutMs = 5000);
  // Ends the program with "nosave" and checks that it exits with status 0.
  void endWithNosave();

  Workdir dir;
  std::unique_ptr<Terminal> term;
  // How the next launch starts the program besides its arguments, size and terminal type:
  // its working folder (the test's folder when empty), controlling terminal, blocked signals,
  // stack limit, output file and environment (XDG_STATE_HOME is the test's folder's "state" unless set here).
  Launch childSetup;
};

}  // namespace e2e
