// New-formula evaluation, the recalculation passes and the solve call.
#include <cmath>
#include <vector>

#include "eval/evaluator.h"
#include "eval/recalc.h"
#include "test_support.h"

namespace {

class RecalcTest : public EngineTest {};

TEST_F(RecalcTest, ConstantLinesEvaluateWhenEntered) {
  enter({"r = 2", "a = 2*3", "2+3"});
  EXPECT_EQ(valueOf("r"), 2);
  EXPECT_EQ(valueOf("a"), 6);
  ASSERT_EQ(lastFormula, 1) << "r = 2 leaves no formula line";
  EXPECT_STREQ(FormulaTable[0].inputText.get(), "a = 2*3");
  EXPECT_EQ(resultOf(0), "a=6.00000000000000");
  EXPECT_EQ(resultOf(1), "5.00000000000000");
}

TEST_F(RecalcTest, DependentLinesFollowTheirInputsInAnyOrder) {
  enter({"b = a*2", "a = c+1", "c = 1"});
  EXPECT_EQ(valueOf("c"), 1);
  EXPECT_EQ(valueOf("a"), 2);
  EXPECT_EQ(valueOf("b"), 4);
  enter({"c = 10"});
  EXPECT_EQ(valueOf("b"), 22);
}

TEST_F(RecalcTest, CirclesAndSelfReferenceStayUnknownQuietly) {
  enter({"a = b+1", "b = a+1", "x = x+1"});
  EXPECT_FALSE(isKnown("a"));
  EXPECT_FALSE(isKnown("b"));
  EXPECT_FALSE(isKnown("x"));
  EXPECT_TRUE(shownMessages.empty());
}

TEST_F(RecalcTest, TheFirstSucceedingAssignmentWins) {
  settings.decimals = 0;
  enter({"y = 2", "x = y+1", "x = 7*y"});
  EXPECT_EQ(valueOf("x"), 3);
  // The second line is skipped while the first succeeds: it shows its own right-hand side,
  // nothing worked out, and keeps that text while it is skipped.
  EXPECT_EQ(resultOf(0), "x=3");
  EXPECT_EQ(resultOf(1), "x=7*y");
  enter({"y = 5"});
  EXPECT_EQ(valueOf("x"), 6);
  EXPECT_EQ(resultOf(0), "x=6");
  EXPECT_EQ(resultOf(1), "x=7*y");
  // Without the first line the second is evaluated, and its text shows its value.
  enter({"del 1"});
  EXPECT_EQ(valueOf("x"), 35);
  EXPECT_EQ(resultOf(0), "x=35");
}

TEST_F(RecalcTest, BareExpressionsWithVariablesAreShownOnly) {
  settings.decimals = 1;
  enter({"a+1", "a = 2+0"});
  EXPECT_EQ(resultOf(0), "3.0");
  enter({"clear a"});
  EXPECT_FALSE(isKnown("a"));
  EXPECT_EQ(resultOf(0), "a+1.0");
}

TEST_F(RecalcTest, ALineWithAnErrorTokenStaysWithItsText) {
  enter({"1/0", "z = ln(-1)"});
  ASSERT_EQ(lastFormula, 1);
  EXPECT_EQ(resultOf(0), "!Error!");
  EXPECT_EQ(resultOf(1), "z=!Error!");
  EXPECT_FALSE(isKnown("z"));
}

// A line whose value comes out not a number fails like an error, wherever it stands in the
// worksheet; inside an expression such a value still compares and combines by the IEEE rules.
TEST_F(RecalcTest, ALineWhoseValueIsNotANumberFailsLikeAnError) {
  enter({"a = 1e-308", "n = pmt(1e-308, 1e-308, 1e308)", "d = pmt(a, a, 1e308)", "pmt(a, a, 1e308)",
         "e = atanh(1e308*10)", "m = n+1"});
  ASSERT_EQ(lastFormula, 4);
  EXPECT_EQ(resultOf(0), "n=!Error!");
  EXPECT_EQ(resultOf(1), "d=!Error!");
  EXPECT_EQ(resultOf(2), "!Error!");
  for (const char* name : {"n", "d", "e", "m"}) EXPECT_FALSE(isKnown(name)) << name;
  settings.decimals = 0;
  enter({"q = pmt(a, a, 1e308) == 0", "r = pmt(a, a, 1e308) != 0", "f(x) = pmt(x, x, 1e308)", "s = f(a) < 1"});
  EXPECT_EQ(valueOf("q"), 0);
  EXPECT_EQ(valueOf("r"), 1);
  EXPECT_EQ(valueOf("s"), 0);
  EXPECT_TRUE(shownMessages.empty());
}

// A line that a recalculation stops shows !Error! for its whole right-hand side, never the
// tokens left part-way, and keeps the input text; a bare expression shows it alone.
TEST_F(RecalcTest, EveryEarlyStopShowsAnErrorResult) {
  const struct {
    const char* line;
    std::vector<int> numbers;
    const char* text;
  } cases[] = {
      {"y = a + if(a,2)", {78}, "y=!Error!"},
      {"y = 2*sin(a,a)", {100}, "y=!Error!"},
      {"y = a+g(a)", {90}, "y=!Error!"},
      {"y = a*g({1,a},{2,3})", {80}, "y=!Error!"},
      {"y = a - sin({0.5,a})", {120, 120}, "y=!Error!"},
      {"a + g(a)", {90}, "!Error!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    clearAll();
    enter({"g(p,q) = p+q", "a = 1"});
    shownMessages.clear();
    runBatchTurn(c.line);
    EXPECT_EQ(messageNumbers(), c.numbers);
    ASSERT_EQ(lastFormula, 0) << "a line that refers to a variable stays";
    EXPECT_EQ(shownMessages[0].formula, 1);
    EXPECT_EQ(resultOf(0), c.text);
    EXPECT_EQ(shellState.inputState, KeepText);
    EXPECT_FALSE(isKnown("y"));
  }
}

TEST_F(RecalcTest, SolveFindsTheWorkedExampleRoot) {
  enter({"sq(x) = x*x", "r = sq({2,1})"});
  EXPECT_EQ(valueOf("r"), 1.4142135623730951);
  enter({"s = sq({2,0})"});
  EXPECT_NEAR(valueOf("s"), std::sqrt(2.0), 1e-7);
  EXPECT_TRUE(shownMessages.empty());
}

TEST_F(RecalcTest, SolveArgumentCanStandAnywhereInTheCall) {
  enter({"f(a,b) = a*b+a", "a = 3", "r = f(a, {10, 1})"});
  EXPECT_NEAR(valueOf("r"), 7.0 / 3.0, 1e-9);
  enter({"a = 5"});  // solved again from the typed start value
  EXPECT_NEAR(valueOf("r"), 1.0, 1e-9);
}

TEST_F(RecalcTest, SolveFailuresShowTheirMessages) {
  struct Case {
    const char* line;
    int iterations;
    std::vector<int> numbers;
    bool known;
  };
  const Case cases[] = {
      {"a = sq({-1,1})", 50, {150}, false},
      {"b = sq({4,1})", 1, {150}, false},
      {"d = sq({4,1})", 0, {}, true},  // with no limit one step is made and taken
      {"e = c({1,1})", 50, {145}, false},
      {"g = r({1,0})", 50, {130}, false},
      {"h = sin({0.5,0})", 50, {120, 120}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SetUp();
    enter({"sq(x) = x*x", "c(x) = 5", "r(x) = 1/x"});
    settings.iterations = static_cast<int16_t>(c.iterations);
    shownMessages.clear();
    runBatchTurn(c.line);
    EXPECT_EQ(messageNumbers(), c.numbers);
    EXPECT_EQ(isKnown(std::string(c.line, 1).c_str()), c.known);
  }
  EXPECT_EQ(shownMessages[1].text, "Suggestion: solve a custom function which calls it.");
}

// Where the function does not change over the step the iteration cannot go on: message 145
// and an error token, unless the estimate already meets the target exactly.
TEST_F(RecalcTest, AFlatSlopeEndsTheSolveUnlessTheTargetIsMet) {
  const struct {
    const char* line;
    double solvedif;
    double value;  // NaN: the call is an error
    std::vector<int> numbers;
  } cases[] = {
      {"r = c({1,1})", 1e-7, NAN, {145}},
      {"r = c({5,1})", 1e-7, 1, {}},        // every argument meets the target: the start stays
      {"r = sq({9,3})", 0, 3, {}},
      {"r = sq({0,0})", 1e-200, 0, {}},     // the trial point's square is 0: flat at the root
      {"r = sq({0,1e-300})", 1e-7, 1e-300, {}},  // its square is 0, which meets the target
      {"r = sq({4,3})", 0, NAN, {145}},     // no step, so no slope
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    clearAll();
    enter({"sq(x) = x*x", "c(x) = 5"});
    settings.solvedif = c.solvedif;
    shownMessages.clear();
    runBatchTurn(c.line);
    EXPECT_EQ(messageNumbers(), c.numbers);
    if (std::isnan(c.value)) {
      EXPECT_FALSE(isKnown("r"));
      EXPECT_EQ(resultOf(0), "r=!Error!");
    } else {
      EXPECT_EQ(valueOf("r"), c.value);
    }
  }
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].text, "Solve halted: no usable slope for 'sq'.");
}

TEST_F(RecalcTest, IterationLimitNamesTheFunction) {
  enter({"sq(x) = x*x", "a = sq({-1,1})"});
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].text, "Iteration limit reached for 'sq'.");
  EXPECT_EQ(shownMessages[0].formula, 1);
}

}  // namespace
