// Long work on the terminal: Esc or Ctrl-C stops a recalculation or a demonstration, and a
// graph pass that spends its budget ends the graph.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "eval/work_budget.h"
#include "graph_fixture.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/stop_key.h"

namespace {

class StopKeyTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    setTurnWorkBudget(DefaultTurnWorkBudget);
    term->watchStopKeys = true;
  }
  void TearDown() override {
    setTurnWorkBudget(DefaultTurnWorkBudget);
    GraphTest::TearDown();
  }
  // Lines that are cheap until f becomes an exponential recursion.
  void enterExpensiveSheet(int lines) {
    enter({"f(x)=x", "z=0"});
    for (int i = 1; i <= lines; ++i) runBatchTurn(joined({"a", num(i), "=f(18+z)"}).c_str());
    redefineAsRecursion();
  }
  // Answers the question before a function is replaced. The lines that call f are then out
  // of date, and the definition's own turn would work them out again in full: it gets almost
  // no budget, so the lines wait for the turn under test.
  void redefineAsRecursion() {
    term->keys.push_back('y');
    setTurnWorkBudget(1);
    enter({"f(x)=if(x<1,1,f(x-1)+f(x-1))"});
    setTurnWorkBudget(DefaultTurnWorkBudget);
    seenMessages.clear();
  }
};

TEST_F(StopKeyTest, EscOrCtrlCStopsARecalculation) {
  enterExpensiveSheet(30);  // about 3 s of work without a stop
  for (int stopKey : {KeyEsc, 3}) {
    seenMessages.clear();
    resetStopKeyClock();
    term->stopKeyChecks = 0;
    term->pushText("z=1");
    turn({KeyEnter, stopKey, 'k'});
    ASSERT_EQ(messageNumbers(), std::vector<int>{118}) << stopKey;
    EXPECT_EQ(seenMessages[0].text, "Stopped by the keyboard; the work was left undone.");
    EXPECT_EQ(turnWorkStop(), WorkStop::Interrupted);
    EXPECT_LT(turnWorkSpent(), 2 * WorkPollInterval) << "the key is seen at the first poll";
    EXPECT_EQ(term->stopKeyChecks, 1);
    EXPECT_TRUE(term->keys.empty()) << "the message took the key after the stop key";
    EXPECT_EQ(shellState.inputState, KeepText);
    EXPECT_STREQ(buffer, "z=1");
    EXPECT_STREQ(FormulaTable[0].resultText.get(), "a1=f(18.0000000000000+z)");
    // The next edit keeps the text, and the pane already shows the lines as the stop left them.
    std::string pane;
    term->onRead = [&] {
      if (pane.empty())
        for (int r = 1; r <= 22; ++r) pane += row(r) + "\n";
    };
    setTurnWorkBudget(WorkPollInterval);  // the recalculation after the edit stops at once (117)
    turn({KeyUp, 'k'});
    setTurnWorkBudget(DefaultTurnWorkBudget);
    term->onRead = nullptr;
    EXPECT_NE(pane.find("a30=f(18+z) --> a30=f(18.0000000000000+z"), std::string::npos) << pane;
    EXPECT_STREQ(buffer, "z=1");
    buffer[0] = '\0';
  }
  // A new formula stored before the stop is not kept: a second Enter would store it twice.
  seenMessages.clear();
  resetStopKeyClock();
  int formulas = lastFormula;
  term->pushText("w=z+a1");
  turn({KeyEnter, KeyEsc, 'k'});
  ASSERT_EQ(messageNumbers(), std::vector<int>{118});
  EXPECT_EQ(lastFormula, formulas + 1);
  EXPECT_EQ(shellState.inputState, Normal);
}

TEST_F(StopKeyTest, EscStopsADemonstrationBetweenKeys) {
  std::string path = ::testing::TempDir() + "qvn_stop_" + std::to_string(getpid()) + ".scr";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < 1000; ++i) std::fputs("1+1\r", f);
  std::fputc(202, f);
  std::fclose(f);
  ASSERT_EQ(startDemonstration(path.c_str()), 1);
  std::remove(path.c_str());
  term->keys = {KeyEsc, 'k', KeyEnter};
  int key = editInputLine(buffer, false);
  EXPECT_EQ(key, KeyEnter) << "after the stop the keyboard's Enter ends the line";
  EXPECT_EQ(shellState.demoRunning, 0);
  EXPECT_EQ(messageNumbers(), std::vector<int>{118});
  EXPECT_STREQ(buffer, "") << "no key of the script was played, and the end adds nothing";
}

TEST_F(StopKeyTest, ADemonstrationScriptMustBeARegularFile) {
  std::string fifo = ::testing::TempDir() + "qvn_stop_" + std::to_string(getpid()) + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(startDemonstration(fifo.c_str()), 0) << "refused at once, not waiting for a writer";
  std::remove(fifo.c_str());
  EXPECT_EQ(startDemonstration(::testing::TempDir().c_str()), 0) << "a folder";
  EXPECT_EQ(shellState.demoRunning, 0);
}

TEST_F(StopKeyTest, AGraphPassThatSpendsItsBudgetEndsTheGraph) {
  enter({"f(x)=x"});
  redefineAsRecursion();
  setFunctions(1);
  setRanges(16, 20);
  setTurnWorkBudget(2000000);
  surface.keys = {' ', KeyEnter};
  shellState.inputState = Normal;
  beginTurnWork();
  plotGraph('y', 'n', 'y', 'n', 1);
  EXPECT_EQ(turnWorkStop(), WorkStop::BudgetSpent);
  EXPECT_EQ(surface.keys.size(), 2u) << "the stopped pass waits for no key and draws no picture";
  EXPECT_EQ(pictureWindows().size(), 0u);
  EXPECT_EQ(shellState.inputState, KeepText) << "no recalculation follows the stopped graph";
  EXPECT_TRUE(seenMessages.empty()) << "no message while the graphics screen is up";
  term->keys = {'k'};
  EXPECT_TRUE(reportWorkStop());
  EXPECT_EQ(messageNumbers(), std::vector<int>{117});

  // With a budget to spare the same graph draws its picture, each pass with a fresh budget.
  setTurnWorkBudget(DefaultTurnWorkBudget);
  setRanges(0, 4);
  surface.keys = {' ', 'Z', ' ', KeyEnter};
  plotGraph('y', 'n', 'y', 'n', 1);
  EXPECT_EQ(turnWorkStop(), WorkStop::None);
  EXPECT_EQ(pictureWindows().size(), 2u);
}

}  // namespace
