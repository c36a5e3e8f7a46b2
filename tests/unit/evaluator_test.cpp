// The reduction loop: operator order, prefix and if rules, calls, error tokens, early stops.
#include <cmath>

#include "eval/evaluator.h"
#include "test_support.h"

namespace {

// Checks how an expression reduces to one number, and what is left behind when it cannot. Most
// tests enter whole lines through runBatchTurn or enter and then read the shared results
// lastFormula, lastResult, lastTokenCount and workTokens; a few hand token arrays straight to the
// evaluator. Formulas, functions and messages carry over from one line to the next, so the loops
// clear what the next case must not see before they enter it.
class EvaluatorTest : public EngineTest {
 protected:
  // Enters `line` as a bare expression and reports whether it reduced to one number.
  static bool evaluates(const char* line, double& value) {
    runBatchTurn(line);
    // A stopped line is removed again, so with nothing else entered there is no formula and
    // `value` stays unset. An earlier formula would pass this check, hence the clearAll before
    // each call.
    if (lastFormula < 0) return false;
    value = lastResult;
    // A failed line can leave several tokens, as 1+!Error! does, or a single one that is not a
    // number, so both count and kind are tested.
    return lastTokenCount == 1 && workTokens[0].kind == 'n';
  }
};

struct ValueCase {
  const char* line;
  double expected;
  const char* why;
};

TEST_F(EvaluatorTest, ReducesToTheDocumentedValues) {
  // Some rows tell two readings apart: 2^3^2 is (2^3)^2 = 64, not 2^9 = 512, and 7.9%2.5 is 7%2 =
  // 1, not 0.4. In 2*if(1,3+4,0) the kept branch gives 2*3+4 = 10.
  const ValueCase cases[] = {
      {"1+2*3", 7, "* before +"},
      {"(1+2)*3", 9, "parentheses first"},
      {"2^3^2", 64, "^ groups from the left"},
      {"10-4-3", 3, "- groups from the left"},
      {"2*3^2", 18, "^ before *"},
      {"2+3*4-1", 13, "worked example"},
      {"-2^2", 4, "prefix minus binds tighter than ^"},
      {"2*-3", -6, "prefix after an operator"},
      {"2^-1", 0.5, "prefix in an exponent"},
      {"!0", 1, "logical not of zero"},
      {"!5", 0, "logical not of non-zero"},
      {"7%3", 1, "remainder"},
      {"-7%3", -1, "remainder keeps the left sign"},
      {"7.9%2.5", 1, "remainder truncates both operands"},
      {"(-8)^(1/3)", -2, "odd root of a negative number"},
      {"(-2)^3", -8, "whole power of a negative number"},
      {"(-2)^0", 1, "zero power of a negative number"},
      {"3>2&1", 1, "comparison before and"},
      {"2#3", 0, "exclusive or of two true values"},
      {"0#3", 1, "exclusive or of one true value"},
      {"1==1.0", 1, "exact equality"},
      {"0.1+0.2==0.3", 0, "comparisons are exact"},
      {"2<=2", 1, "two-character operator"},
      {"3!=3", 0, "not equal"},
      {"2*if(1,3+4,0)", 10, "kept branch joins the expression unbracketed"},
      {"2*if(1,(3+4),0)", 14, "bracketed branch"},
      {"if(0,1/0,5)", 5, "the dropped branch is never evaluated"},
      {"[1+2]*2", 6, "square brackets are parentheses"},
      {"42", 42, "a single number"},
      {"sqrt(2+2)", 2, "arguments reduce before the call"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    clearAll();
    double v = 0;
    ASSERT_TRUE(evaluates(c.line, v)) << c.why;
    // The comparison has no tolerance, so a new row needs a result that comes out exactly.
    EXPECT_EQ(v, c.expected) << c.why;
  }
  EXPECT_TRUE(shownMessages.empty());
}

TEST_F(EvaluatorTest, FailuresBecomeErrorTokensWithoutMessages) {
  // Without decimals the number left in front of the error token prints as "1".
  settings.decimals = 0;
  const struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"1/0", "!Error!"},
      {"5%0.5", "!Error!"},
      {"(-8)^(1/2)", "!Error!"},
      {"(-8)^0.5", "!Error!"},
      {"1+ln(0)", "1+!Error!"},
      {"70000%3", "!Error!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    clearAll();
    double v;
    // `v` may remain unset here and must not be read.
    EXPECT_FALSE(evaluates(c.line, v));
    // A failed formula stays in the sheet with its error text, unlike the early stops below, which
    // remove their line.
    EXPECT_EQ(resultOf(0), c.text);
  }
  EXPECT_TRUE(shownMessages.empty());
}

// The parser refuses a "(" or "!" straight after a value, but tokens from a data file may
// still hold one: no rule reduces the pair, nothing is dropped, and the evaluation fails.
TEST_F(EvaluatorTest, AValueBeforeParenthesisOrNotStaysUnreduced) {
  auto number = [](double v) { return Token{v, 0, TokenNumber}; };
  auto mark = [](char kind) { return Token{0, 0, kind}; };
  Token paren[] = {number(2), mark('('), number(3), mark(')')};
  // The array is reduced in place, so the tokens checked next are what the evaluator left in it.
  EXPECT_EQ(evaluateExpression(paren, 4), 0);
  ASSERT_EQ(lastTokenCount, 2);  // the parentheses go, the two numbers stay side by side
  EXPECT_EQ(paren[0].value, 2);
  EXPECT_EQ(paren[1].value, 3);
  Token bang[] = {number(2), mark('!'), number(3)};
  EXPECT_EQ(evaluateExpression(bang, 3), 0);
  ASSERT_EQ(lastTokenCount, 3);
  EXPECT_EQ(bang[1].kind, '!');
  EXPECT_EQ(bang[2].value, 3);
  EXPECT_TRUE(shownMessages.empty());
}

TEST_F(EvaluatorTest, UnknownVariablesStayInTheResultText) {
  settings.decimals = 1;
  enter({"y+1", "(y)*2", "z = x-1"});
  EXPECT_EQ(resultOf(0), "y+1.0");
  EXPECT_EQ(resultOf(1), "y*2.0");
  // The minus after an unknown variable is taken as a prefix of the number behind it.
  EXPECT_EQ(resultOf(2), "z=x-1.0");
  EXPECT_TRUE(shownMessages.empty());
}

TEST_F(EvaluatorTest, EarlyStopsShowTheirMessageAndKeepTheText) {
  const struct {
    const char* line;
    int number;
    const char* text;
  } cases[] = {
      {"if(1,2)", 78, "Error: IF function missing comma or parenthesis."},
      {"if(1)", 100, "Error: Function 'if' requires 3 variable(s)."},
      {"sin(1,2)", 100, "Error: Function 'sin' requires 1 variable(s)."},
      {"f({1,2},{3,4})", 80, "Error: function may be solved for only one variable."},
      {"g(1)", 90, "Error: Function 'g' requires 2 variable(s)."},
  };
  enter({"f(a,b) = a+b", "g(a,b) = a*b"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Only the messages go: the last two rows still need f and g.
    shownMessages.clear();
    int before = lastFormula;
    runBatchTurn(c.line);
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].number, c.number);
    EXPECT_EQ(shownMessages[0].text, c.text);
    EXPECT_EQ(shellState.inputState, KeepText);
    EXPECT_EQ(lastFormula, before) << "the new line is removed again";
  }
}

TEST_F(EvaluatorTest, CustomFunctionCallsBindTheirArguments) {
  // Each call binds its own arguments: s is 10-2^2 = 6, and t is (1-2)*(5-1) = -4.
  enter({"f(x) = x^2", "g(a,b) = a-b", "r = f(2+3)", "s = g(10,f(2))", "t = g(1,2)*g(5,1)"});
  EXPECT_EQ(valueOf("r"), 25);
  EXPECT_EQ(valueOf("s"), 6);
  EXPECT_EQ(valueOf("t"), -4);
  EXPECT_TRUE(shownMessages.empty());
}

TEST_F(EvaluatorTest, ABodyThatDoesNotReduceGivesMessage110AndAnErrorToken) {
  settings.decimals = 0;
  enter({"h(x) = x+1", "u = 2*h(1)"});
  // The body joins as one finished value, 2*(1+1) = 4; pasted in like an if branch it would give
  // 2*1+1 = 3.
  EXPECT_EQ(valueOf("u"), 4);
  // A body with an error inside: its call shows 110 and becomes an error token.
  enter({"e(x) = 1/x", "q = e(0)+1"});
  ASSERT_FALSE(shownMessages.empty());
  EXPECT_EQ(shownMessages.back().number, 110);
  EXPECT_EQ(shownMessages.back().text, "Evaluation halted: custom function 'e' not resolved.");
  EXPECT_EQ(resultOf(lastFormula), "q=!Error!+1");
  EXPECT_FALSE(isKnown("q"));
}

TEST_F(EvaluatorTest, RunawayRecursionStopsWithOneMessage) {
  enter({"f(x) = 1", "f(x) = f(x)+1"});  // the redefinition is accepted with "y"
  // Drops whatever the redefinition showed, so that the count below covers the call alone.
  shownMessages.clear();
  enter({"f(1)"});
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].number, 115);
  EXPECT_EQ(shellState.inputState, KeepText);
  // Function definitions take no formula number, so with the call removed none is left.
  EXPECT_EQ(lastFormula, -1);
}

TEST_F(EvaluatorTest, CustomCallsNestAHundredDeepAndNoDeeper) {
  enter({"f(x) = 1", "f(x) = if(x<1,0,f(x-1)+1)"});
  shownMessages.clear();
  enter({"n = f(99)"});  // calls f at 99, 98, ... 0: a hundred nested calls
  // f(0) gives 0 and each of the 99 calls above it adds 1. The recursion ends only because the
  // dropped if branch is not evaluated.
  EXPECT_EQ(valueOf("n"), 99);
  EXPECT_TRUE(shownMessages.empty());
  enter({"a = 100", "m = f(a)"});  // the 101st nested call stops the evaluation
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].number, 115);
  EXPECT_EQ(shownMessages[0].text, "Error: custom functions nested more than 100 deep.");
  EXPECT_FALSE(isKnown("m"));
  // This line stays with an error token, whereas the bare f(1) of the runaway test is removed.
  EXPECT_EQ(resultOf(lastFormula), "m=!Error!");
}

TEST_F(EvaluatorTest, RunawayWorkStopsWithOneMessage) {
  // Two calls per level make f(40) only 41 deep, well inside the nesting limit, but about 2^41
  // calls in all; a separate limit on work has to stop it.
  enter({"f(x) = 1", "f(x) = if(x<1,1,f(x-1)+f(x-1))"});
  shownMessages.clear();
  enter({"f(40)"});
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].number, 116);
  EXPECT_EQ(lastFormula, -1);
}

TEST_F(EvaluatorTest, PrecedenceOutsideTheArrayIsZero) {
  Token t[3] = {{1, 0, 'n'}, {0, 0, '^'}, {2, 0, 'n'}};
  // Positions just before the first token and just past the last may be asked for; they rank 0,
  // like the number at position 0.
  EXPECT_EQ(operatorPrecedence(t, -1, 3), 0);
  EXPECT_EQ(operatorPrecedence(t, 1, 3), 7);
  EXPECT_EQ(operatorPrecedence(t, 3, 3), 0);
  EXPECT_EQ(operatorPrecedence(t, 0, 3), 0);
}

}  // namespace
