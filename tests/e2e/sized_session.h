// Screen tests at any terminal size: where the layout puts things, worksheets made by qvn-batch.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/qvn_session.h"

namespace e2e {

// The positions the layout gives a rows x cols terminal (80 x 25 is the reference screen).
struct Layout {
  int rows = 25;
  int cols = 80;
  int inputRow() const { return rows - 2; }
  int messageRow() const { return rows - 1; }
  int formulaBottomRow() const { return rows - 3; }
  int viewCols() const { return cols - 2; }
  int functionCap() const { return rows - 5; }
  int variableCap() const { return rows - 4; }
  int variableLeft() const { return cols - 35; }
  // The 80 x 25 area of the pop-up boxes, centred.
  int popupTop() const { return (rows - 25) / 2; }
  int popupLeft() const { return (cols - 80) / 2; }
};

// Runs `lines` through qvn-batch in folder `work`.
void runBatchIn(const Workdir& work, const std::vector<std::string>& lines);

class SizedScreenTest : public QvnScreenTest {
 protected:
  // Runs `lines` through qvn-batch in the test's folder (to make qvn.dat with "save qvn.dat").
  void runBatchHere(const std::vector<std::string>& lines);
  // The bytes "save" writes for the worksheet that `lines` make, from a folder of its own.
  std::string savedBytesOf(const std::vector<std::string>& lines);
  // Starts qvn at cols x rows (default options unless a qvn.set is there), passes the title
  // screen and waits for the main screen with both side panes.
  Terminal& startAt(int cols, int rows, std::vector<std::string> args = {"0"});
  // Waits until the screen stands still and shows the main screen of `at`.
  bool waitForMainScreen(const Layout& at, int timeoutMs = 5000);
  // Ends the program with "nosave" at size `at` and checks that it exits with status 0.
  void endWithNosaveAt(const Layout& at);

  Layout at;
};

}  // namespace e2e
