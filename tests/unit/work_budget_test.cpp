// The work budget of a turn, the stop from the keyboard, refused lines and the held options.
#include <cerrno>
#include <cmath>
#include <string>

#include "eval/body_replay.h"
#include "eval/calculus.h"
#include "eval/recalc.h"
#include "eval/work_budget.h"
#include "test_support.h"

namespace {

// Sanitizer builds run evaluations many times slower; a whole default budget of work would
// take minutes there, so the test that spends one runs only in the plain builds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SanitizerBuild = true;
#else
constexpr bool SanitizerBuild = false;
#endif
#else
constexpr bool SanitizerBuild = false;
#endif

class WorkBudgetTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setTurnWorkBudget(DefaultTurnWorkBudget);
    setInterruptPoll(nullptr);
    beginTurnWork();
  }
  void TearDown() override {
    setTurnWorkBudget(DefaultTurnWorkBudget);
    setInterruptPoll(nullptr);
    beginTurnWork();
    EngineTest::TearDown();
  }
  // A sheet whose every line is cheap until f becomes an exponential recursion: then each
  // line costs the full per-formula cap of body evaluations.
  static void enterExpensiveSheet(int lines) {
    enter({"f(x)=x", "z=0"});
    for (int i = 1; i <= lines; ++i) runBatchTurn(("a" + std::to_string(i) + "=f(40+z)").c_str());
    redefineAsRecursion();
  }
  // The new definition makes the lines that call f out of date, and its own turn would work
  // them out again with the whole default budget; it gets almost none, so the lines wait for
  // the turn under test.
  static void redefineAsRecursion() {
    setTurnWorkBudget(1);
    enter({"f(x)=if(x<1,1,f(x-1)+f(x-1))"});
    setTurnWorkBudget(DefaultTurnWorkBudget);
    shownMessages.clear();
  }
  static int count(int number) {
    int n = 0;
    for (auto& m : shownMessages) n += m.number == number;
    return n;
  }
};

TEST_F(WorkBudgetTest, ASpentBudgetStopsTheTurnWithOneMessage) {
  enterExpensiveSheet(20);
  setTurnWorkBudget(3000000);  // less than one line's worth of the recursion
  runBatchTurn("z=1");
  EXPECT_EQ(count(117), 1) << "one message for the stop";
  EXPECT_EQ(count(116), 0) << "the stop comes before any line reaches its own cap";
  EXPECT_EQ(shellState.inputState, KeepText);
  EXPECT_LE(turnWorkSpent(), 3000000u + 16);
  // No line was finished: each shows as typed, its variable unknown, its formula untouched.
  for (int i = 0; i < 20; ++i) {
    std::string name = "a" + std::to_string(i + 1);
    EXPECT_EQ(resultOf(i), name + "=f(40.0000000000000+z)") << i;
    EXPECT_FALSE(isKnown(name.c_str()));
    EXPECT_EQ(std::string(FormulaTable[i].inputText.get()), name + "=f(40+z)");
  }
  EXPECT_EQ(lastFormula, 19);
  EXPECT_EQ(std::string(FunctionTable[0].definitionText.get()), "f(x)=if(x<1,1,f(x-1)+f(x-1))");
  EXPECT_EQ(valueOf("z"), 1.0);
}

TEST_F(WorkBudgetTest, LinesFinishedBeforeTheStopKeepTheirValues) {
  enter({"f(x)=x", "z=0", "b1=z+1", "b2=z+2"});
  enter({"a1=f(40+z)", "b3=z+3"});
  redefineAsRecursion();
  setTurnWorkBudget(500000);
  runBatchTurn("z=1");
  EXPECT_EQ(messageNumbers(), std::vector<int>{117});
  EXPECT_EQ(valueOf("b1"), 2.0);
  EXPECT_EQ(valueOf("b2"), 3.0);
  EXPECT_EQ(resultOf(0), "b1=2.00000000000000");
  EXPECT_FALSE(isKnown("a1"));
  EXPECT_FALSE(isKnown("b3")) << "the line after the stop is not reached";
  EXPECT_EQ(resultOf(3), "b3=z+3.00000000000000");
  // The next turn starts with a fresh budget, and the same work stops at the same place.
  runBatchTurn("");
  EXPECT_EQ(messageNumbers(), (std::vector<int>{117, 117}));
  EXPECT_TRUE(isKnown("b2"));
  EXPECT_FALSE(isKnown("b3"));
}

TEST_F(WorkBudgetTest, TheDefaultBudgetLetsAFullSheetOfIntegralsAtTheFinestStepFinish) {
  // A full sheet of 200 lines, 199 of them integrals at the finest intgnum that every turn
  // recalculates: legitimate work.
  enter({"g(x)=x*x+x-1", "z=0+0"});
  for (int i = 1; i <= 199; ++i) runBatchTurn(("i" + std::to_string(i) + "=intg(1,0,z+1)").c_str());
  shownMessages.clear();
  runBatchTurn("intgnum 32766");  // a turn that recalculates every integral at the new step
  EXPECT_TRUE(shownMessages.empty()) << shownMessages[0].number;
  EXPECT_EQ(lastFormula, 199);
  EXPECT_NEAR(valueOf("i1"), 1.0 / 3 + 0.5 - 1, 1e-12);
  EXPECT_NEAR(valueOf("i199"), 1.0 / 3 + 0.5 - 1, 1e-12);
  EXPECT_LT(turnWorkSpent(), DefaultTurnWorkBudget / 2) << "room for bodies twice as long";
}

TEST_F(WorkBudgetTest, TheLoopsOfALibraryCallAreChargedSoAHeavyLineIsStopped) {
  // Far out in its parameters the inverse F distribution sums over a million series terms;
  // near its centre a few hundred.
  runBatchTurn("a=ifdis(0.01,1e12,1e11)");
  EXPECT_GT(turnWorkSpent(), 300000u);
  runBatchTurn("b=ifdis(0.9,4,6)");
  EXPECT_LT(turnWorkSpent(), 1000u);
  EXPECT_NEAR(valueOf("b"), 3.18076283188214, 1e-12);
  // A line that makes a thousand such heavy calls through an integral, replayed or not.
  for (bool replay : {true, false}) {
    SCOPED_TRACE(replay);
    setBodyReplay(replay);
    enter({"f(x)=ifdis(0.01,1e12+x,1e11)", "g(x)=intg(1,0,x)", "intgnum 1000"});
    setTurnWorkBudget(3000000);  // room for a few of its calls
    shownMessages.clear();
    runBatchTurn("c=g(1)");
    EXPECT_EQ(messageNumbers(), std::vector<int>{117});
    EXPECT_FALSE(isKnown("c"));
    EXPECT_LE(turnWorkSpent(), 3000000u + 1000000u) << "at most one call past the budget";
    setTurnWorkBudget(DefaultTurnWorkBudget);
    clearAll();
  }
  setBodyReplay(true);
}

TEST_F(WorkBudgetTest, TheDefaultBudgetEndsARunawaySheet) {
  if (SanitizerBuild) GTEST_SKIP() << "a whole default budget takes minutes in a sanitizer build";
  enterExpensiveSheet(190);
  runBatchTurn("z=1");
  EXPECT_EQ(count(117), 1);
  // Each line reports its own cap until the budget of the turn runs out, far before 190.
  EXPECT_GT(count(116), 0);
  EXPECT_LT(count(116), 40);
  EXPECT_FALSE(isKnown("a190"));
}

int pollsBeforeStop = 0;
bool stopAfterSomePolls() { return --pollsBeforeStop < 0; }

TEST_F(WorkBudgetTest, AKeyboardStopEndsTheTurnWithItsOwnMessage) {
  enterExpensiveSheet(5);
  pollsBeforeStop = 3;
  setInterruptPoll(stopAfterSomePolls);
  runBatchTurn("z=1");
  EXPECT_EQ(messageNumbers(), std::vector<int>{118});
  EXPECT_EQ(turnWorkStop(), WorkStop::Interrupted);
  EXPECT_LE(turnWorkSpent(), 4 * WorkPollInterval + 16) << "the stop comes at the poll that saw the key";
  EXPECT_EQ(shellState.inputState, KeepText);
  EXPECT_FALSE(isKnown("a1"));
}

// A keyboard check reads the terminal, which leaves errno set when no key is waiting; errno
// is also the math error status, so the check must not turn good results into errors.
bool pollThatSetsErrno() {
  errno = EAGAIN;
  return false;
}

TEST_F(WorkBudgetTest, AKeyboardCheckLeavesTheMathErrorStatusAlone) {
  enter({"f(x)=x", "z=1"});
  for (int i = 1; i <= 5; ++i) runBatchTurn(("a" + std::to_string(i) + "=f(11+z)").c_str());
  enter({"f(x)=if(x<1,1,f(x-1)+f(x-1))"});
  shownMessages.clear();
  setInterruptPoll(pollThatSetsErrno);
  runBatchTurn("");
  EXPECT_GT(turnWorkSpent(), 10 * WorkPollInterval) << "the check ran many times";
  EXPECT_TRUE(shownMessages.empty()) << shownMessages[0].number;
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(valueOf(("a" + std::to_string(i)).c_str()), 4096.0);
}

TEST_F(WorkBudgetTest, TheSolverAndTheIntegralGiveUpWhenTheBudgetIsSpent) {
  enter({"f(x)=x", "f(x)=if(x<1,1,f(x-1)+f(x-1))", "intgnum 32766"});
  shownMessages.clear();
  setTurnWorkBudget(200000);
  runBatchTurn("r=f({3,15})");
  EXPECT_EQ(messageNumbers(), std::vector<int>{117});
  EXPECT_EQ(findVariable("r"), -1) << "the refused line leaves no variable behind";
  EXPECT_EQ(lastFormula, -1);
  shownMessages.clear();
  runBatchTurn("s=intg(1,0,12)");
  EXPECT_EQ(messageNumbers(), std::vector<int>{117});
  EXPECT_EQ(findVariable("s"), -1);
}

// A refused line leaves every variable as it was: value, known flag and the table itself.
TEST_F(WorkBudgetTest, RefusedLinesChangeNoVariable) {
  enter({"k = 5", "r = k*2"});
  struct Case {
    const char* line;
    int message;
  };
  const Case cases[] = {
      {"k = der(7,1)", 570},       // der of a missing function: an error, yet a number
      {"k = intg(7,0,1)", 580},    // the same for intg
      {"q = der(7,1)", 570},       // a new name must not stay behind
      {"q =", 210},                // nothing after "=": refused after the name was made
      {"q = sin({1,2})", 120},     // solve of an internal function
  };
  for (const Case& c : cases) {
    shownMessages.clear();
    runBatchTurn(c.line);
    ASSERT_FALSE(shownMessages.empty()) << c.line;
    EXPECT_EQ(shownMessages[0].number, c.message) << c.line;
    EXPECT_EQ(valueOf("k"), 5.0) << c.line;
    EXPECT_EQ(findVariable("q"), -1) << c.line;
    EXPECT_EQ(variableCount, 2) << c.line;
  }
  runBatchTurn("");
  EXPECT_EQ(valueOf("r"), 10.0);
}

TEST_F(WorkBudgetTest, OptionsThatWouldGiveWrongAnswersAreHeld) {
  enter({"sq(x) = x*x"});
  runBatchTurn("intgnum 40000");
  EXPECT_EQ(settings.intgnum, 32766);
  EXPECT_NEAR(numericIntegral(1, 0, 1), 1.0 / 3.0, 1e-12);
  runBatchTurn("intgnum -40000");
  EXPECT_EQ(settings.intgnum, -32766);
  runBatchTurn("intgnum 32767");
  EXPECT_EQ(settings.intgnum, 32766);

  for (const char* line : {"iterations 0", "iterations -7"}) {
    runBatchTurn(line);
    EXPECT_EQ(settings.iterations, 1) << line;
    shownMessages.clear();
    runBatchTurn("r = sq({2,1})");
    EXPECT_EQ(messageNumbers(), std::vector<int>{150}) << line << ": an unconverged solve says so";
  }
  runBatchTurn("iterations 50");

  runBatchTurn("solvedif nan");
  EXPECT_EQ(settings.solvedif, 1e-07);
  runBatchTurn("solvedif 1e400");
  EXPECT_EQ(settings.solvedif, 1e-07);
  runBatchTurn("solvedif 0.001");
  EXPECT_EQ(settings.solvedif, 0.001);
}

}  // namespace
