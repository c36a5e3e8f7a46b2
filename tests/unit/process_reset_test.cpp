// Two sheets one after the other in one process: nothing the first leaves reaches the second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/evaluator.h"
#include "eval/work_budget.h"
#include "files/report.h"
#include "shell/common/commands.h"
#include "shell/common/turn.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"
#include "tests/support/worksheet_check.h"

namespace {

std::string shown;
int record(int number, int formula, const char* text) {
  shown += std::to_string(number) + ":" + std::to_string(formula) + " " + text + "\n";
  return 'y';
}

int paneDeletions = 0;
void countPaneDeletion() { ++paneDeletions; }
int polls = 0;
bool countPoll() {
  ++polls;
  return false;
}

// Runs `lines` as qvn-batch does, up to a quit, and returns everything the sheet shows:
// its messages, its report and the whole worksheet with the options and the shell record.
std::string runSheet(const std::vector<const char*>& lines) {
  shown.clear();
  setMessageSink(record);
  for (const char* line : lines) {
    if (programEnding) break;
    runBatchTurn(line);
  }
  std::string report;
  buildReport(report);
  return shown + report + worksheet_check::fullState(false) + "last " + worksheet_check::bitsOf(lastResult) +
         " " + std::to_string(lastTokenCount);
}

// What a fresh process holds, as far as a test can see it.
std::string startState() {
  return worksheet_check::fullState(false) + worksheet_check::bitsOf(lastResult) + std::to_string(lastTokenCount) +
         (programEnding ? " ending" : "") + " input " + std::to_string(shellState.inputState);
}

const std::vector<const char*> FirstSheet = {
    "sq(x) = x*x",   "a = 3",        "b = sq(a)",   "r = sq({2,1})", "der(1, 3)",  "intg(1, 0, 3)",
    "fix 4",         "clrformf 9",   "intgnum 10",  "iterations 7",  "solvedif 0.01",
    "h(x) = h(x)+1", "h(1)",         "wobble(2)",   "e = 1/0",       "get /no/such/sheet.dat",
    "nosave",
};
const std::vector<const char*> SecondSheet = {
    "q(t) = t*t+1", "x = 2", "y = q(x)", "intg(1, 0, 1)", "z = q({10,1})", "third = 1/3", "fdel 1", "w = x+",
};

TEST(ProcessResetTest, ASecondSheetRunsAsIfItWereTheFirst) {
  resetProcessState();
  std::string fresh = startState();
  std::string alone = runSheet(SecondSheet);

  resetProcessState();
  setShellHooks(ShellHooks{countPaneDeletion, countPaneDeletion, nullptr, nullptr, nullptr, true});
  setTurnWorkBudget(5);
  setInterruptPoll(countPoll);
  std::string first = runSheet(FirstSheet);
  ASSERT_NE(first, alone);
  ASSERT_TRUE(programEnding) << "the first sheet ends the way a run does";
  chargeWork(10);
  ASSERT_EQ(turnWorkStop(), WorkStop::BudgetSpent);

  resetProcessState();
  EXPECT_EQ(startState(), fresh);
  EXPECT_EQ(turnWorkSpent(), 0u);
  EXPECT_EQ(turnWorkStop(), WorkStop::None);
  polls = 0;
  EXPECT_TRUE(chargeWork(WorkPollInterval)) << "the budget is the default one again";
  EXPECT_EQ(polls, 0) << "the first sheet's stop-key check is gone";
  beginTurnWork();

  paneDeletions = 0;
  EXPECT_EQ(runSheet(SecondSheet), alone);
  EXPECT_EQ(paneDeletions, 0) << "the first sheet's front end hooks are gone";
  resetProcessState();
}

}  // namespace
