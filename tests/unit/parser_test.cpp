// The input-line parser: tokens, classification of lines, definitions and every refusal.
#include <string>

#include "eval/evaluator.h"
#include "store/parser.h"
#include "test_support.h"

namespace {

// Drives the parser at three depths: tokenizeLine for the bare split, parseInputLine for the
// stored formula or function, and runBatchTurn for a whole turn with its messages and evaluation.
// Results are read from shared state, namely workTokens, the formula, variable and function
// tables, and shellState. Loops over cases therefore clear the tables first when they look at
// fixed slots or counts.
class ParserTest : public EngineTest {};

// Kinds of the tokens that `line` splits into, as one string.
std::string kindsOf(const char* line) {
  // tokenizeLine demands this output argument; the kinds do not depend on it, so it is dropped.
  int depth = 0;
  int n = tokenizeLine(line, depth);
  std::string kinds;
  // The tokens stay in workTokens after the return, and the number test below relies on that to
  // read their values.
  for (int i = 0; i < n; ++i) kinds.push_back(workTokens[i].kind);
  return kinds;
}

// In the expected strings v is a name, n a number, and E, N, L and G stand for ==, !=, <= and >=;
// other signs stand for themselves, with square brackets turned into round ones. The longest
// operator is taken first, so "a<==b" gives L and then =.
TEST_F(ParserTest, SplitsLinesIntoTokens) {
  const struct {
    const char* line;
    const char* kinds;
  } cases[] = {
      {"x = 5", "v=n"},
      {"x == 3", "vEn"},
      {"a<=b", "vLv"},
      {"a<==b", "vL=v"},
      {"a===b", "vE=v"},
      {"a!=b>=c", "vNvGv"},
      {"[a+b]*2", "(v+v)*n"},
      {"2x", "nv"},
      {"f({1,2})", "v({n,n})"},
      {"!a%b&c|d#e", "!v%v&v|v#v"},
      {"x = 5   ", "v=n"},
  };
  for (const auto& c : cases) EXPECT_EQ(kindsOf(c.line), c.kinds) << c.line;
}

TEST_F(ParserTest, ReadsNumbersByTheirLongestValidPrefix) {
  const struct {
    const char* line;
    double value;
  } cases[] = {{"1.2.3", 1.2}, {".", 0}, {"2e", 2}, {"2e3", 2000}, {"1.5E-2", 0.015}, {"PI", 3.141592653589793}};
  for (const auto& c : cases) {
    // Called for its side effect of filling workTokens. Just the first token is checked, so the
    // rest of "1.2.3" after 1.2 does not matter here.
    kindsOf(c.line);
    EXPECT_EQ(workTokens[0].kind, 'n') << c.line;
    EXPECT_EQ(workTokens[0].value, c.value) << c.line;
  }
  EXPECT_EQ(kindsOf("Pi pi"), "vv");  // only PI in capitals is the number
}

// refCount is the number of variable uses on the right when there is a target, repeats included:
// "y = x*x" gives 2. Without a target it is -1 if a variable occurs and -2 if none does.
// tokenCount leaves out the target and its equal sign, so "x = 5" has one token.
TEST_F(ParserTest, ClassifiesFormulaLines) {
  const struct {
    const char* line;
    int refCount;
    bool hasTarget;
    int tokenCount;
  } cases[] = {
      {"x = 5", 0, true, 1},       {"y = x*x", 2, true, 3}, {"a+b", -1, false, 3},
      {"3 = x", -1, false, 1},     {"2+3", -2, false, 3},   {"x == 3", -1, false, 3},
      {"y = 3+x+z", 2, true, 5},   {"sin(1)", -2, false, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    clearAll();
    shellState.inputState = Normal;
    // Stops at the parser on purpose: a whole turn would go on to evaluate "x = 5", store the
    // value and leave no formula to inspect.
    parseInputLine(c.line);
    ASSERT_EQ(lastFormula, 0);
    const Formula& f = FormulaTable[0];
    EXPECT_EQ(f.refCount, c.refCount);
    EXPECT_EQ(f.targetVariable >= 0, c.hasTarget);
    EXPECT_EQ(f.tokenCount, c.tokenCount);
    EXPECT_STREQ(f.inputText.get(), c.line);
    EXPECT_EQ(shellState.inputState, Normal);
  }
}

TEST_F(ParserTest, OneVariableSlotPerNameAndLongNamesCut) {
  parseInputLine("abcdefghijX = 1 + abcdefghijY");
  // Both names have eleven characters and differ in the last one, so cutting them to ten makes
  // them the same variable.
  EXPECT_EQ(variableCount, 1);
  EXPECT_EQ(nameOf(VariableTable[0].name), "abcdefghij");
  parseInputLine("Rate + rate");
  EXPECT_EQ(variableCount, 3);  // names keep their case
  // Slot 0 belongs to the cut name from the first line, so Rate and rate take 1 and 2; token 1
  // between them is the plus sign.
  EXPECT_EQ(FormulaTable[1].tokens[0].index, 1);
  EXPECT_EQ(FormulaTable[1].tokens[2].index, 2);
}

// "f(x) = f(x-1)" fails because f is not yet in the table while its body is read. The long
// parameter list has eleven names, one above the limit of ten.
TEST_F(ParserTest, RefusesBadLinesWithTheirMessages) {
  const struct {
    const char* line;
    int number;
    const char* text;
    int state;
  } cases[] = {
      {"2 $ 3", 160, "Input error: unknown symbol(s).", KeepText},
      {"   ", 160, "Input error: unknown symbol(s).", KeepText},
      {"(1+2", 170, "Input error: unbalanced parentheses.", KeepText},
      {"x(2)", 180, "Error: function 'x' not found.", KeepText},
      {"sin(x) = 1", 184, "Error: function name 'sin' is reserved.", KeepText},
      {"a = b = 1", 260, "Input error: equal sign placement.", KeepText},
      {"= 5", 260, "Input error: equal sign placement.", KeepText},
      {"x =", 210, "Error: out of memory for equation.", KeepText},
      {"f(x) = x + y", 240, "Error: function variable 'y' not declared", KeepText},
      {"f(a,b,c,d,e,g,h,i,j,k,l) = a", 230, "Input error: function format error.", KeepText},
      {"f(x y) = x", 230, "Input error: function format error.", KeepText},
      {"f(x) = f(x-1)", 180, "Error: function 'f' not found.", KeepText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    clearAll();
    shownMessages.clear();
    runBatchTurn(c.line);
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].number, c.number);
    EXPECT_EQ(shownMessages[0].text, c.text);
    EXPECT_EQ(shellState.inputState, c.state);
    // -1 means an empty table, since lastFormula is the index of the last line and not a count.
    EXPECT_EQ(lastFormula, -1);
    EXPECT_EQ(functionCount, 0);
  }
}

// A "(" or "!" straight after a value leaves two values with no operator between them, which
// could never be worked out: the line is refused and kept for correction. Look-alikes with an
// operator, a function call or "!=" are taken.
TEST_F(ParserTest, RefusesAValueFollowedByParenthesisOrNot) {
  const struct {
    const char* line;
    const char* text;  // nullptr: the line is taken
  } cases[] = {
      {"2(3)", "Input error: '(' after a number or ')'."},
      {"PI(2)", "Input error: '(' after a number or ')'."},
      {"y = a*2 (3)", "Input error: '(' after a number or ')'."},
      {"(1+a)(2)", "Input error: '(' after a number or ')'."},
      {"2!3", "Input error: '!' after a number or ')'."},
      {"y = (a)!b", "Input error: '!' after a number or ')'."},
      {"3!", "Input error: '!' after a number or ')'."},
      {"f(x) = 2(x)", "Input error: '(' after a number or ')'."},
      {"2*(3)", nullptr},
      {"2!=3", nullptr},
      {"2*!3", nullptr},
      {"!(2)", nullptr},
      {"sin(2)(3)", "Input error: '(' after a number or ')'."},
      {"f(x) = x*(2)+!x", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    clearAll();
    shownMessages.clear();
    runBatchTurn(c.line);
    if (c.text == nullptr) {
      EXPECT_TRUE(shownMessages.empty());
      // The sum covers both outcomes: one formula gives 0 + 0, one function gives -1 + 1.
      EXPECT_EQ(lastFormula + functionCount, 0) << "one formula or one function";
      continue;
    }
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].number, 165);
    EXPECT_EQ(shownMessages[0].text, c.text);
    EXPECT_EQ(shellState.inputState, KeepText);
    EXPECT_EQ(lastFormula, -1);
    EXPECT_EQ(functionCount, 0);
    EXPECT_EQ(variableCount, 0) << "the refused line leaves no variable behind";
  }
}

TEST_F(ParserTest, DefinesFunctionsWithTheirParameters) {
  parseInputLine("f(x) = x^2");
  EXPECT_EQ(shellState.inputState, NoRecalc);
  ASSERT_EQ(functionCount, 1);
  const CustomFunction& f = FunctionTable[0];
  EXPECT_EQ(nameOf(f.name), "f");
  EXPECT_EQ(f.paramCount, 1);
  ASSERT_EQ(f.tokenCount, 3);
  // A parameter is stored as kind 's' with its position in the parameter list, not as a variable
  // of the worksheet.
  EXPECT_EQ(f.tokens[0].kind, 's');
  EXPECT_EQ(f.tokens[0].index, 0);
  EXPECT_EQ(f.tokens[1].kind, '^');
  EXPECT_EQ(f.tokens[2].value, 2);
  for (const char* line : {"g(x,) = x", "h() = 3", "k(a,b,c,d,e,g,h,i,j,l) = l"}) {
    // The previous definition left NoRecalc behind; without this reset the check below would pass
    // even if the parser set nothing.
    shellState.inputState = Normal;
    parseInputLine(line);
    EXPECT_EQ(shellState.inputState, NoRecalc) << line;
  }
  EXPECT_EQ(FunctionTable[3].paramCount, 10);
  // The body is the parameter l, tenth in the list and so index 9.
  EXPECT_EQ(FunctionTable[3].tokens[0].index, 9);
  EXPECT_EQ(functionCount, 4);
}

TEST_F(ParserTest, RedefinitionAsksAndOnlyYesReplaces) {
  enter({"f(x) = x+1", "g(x) = f(x)*2"});
  answerKey = 'n';
  shownMessages.clear();
  // Unlike a first definition, this body may name f, as the name is already in the table. The turn
  // gets as far as the question, and the answer 'n' leaves the old text in place.
  runBatchTurn("f(x) = f(x)*3");
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].text, "Function 'f' exists.  Replace (y or n)?");
  EXPECT_EQ(shellState.inputState, KeepText);
  EXPECT_STREQ(FunctionTable[0].definitionText.get(), "f(x) = x+1");
  answerKey = 'y';
  runBatchTurn("f(x) = if(x<1,1,x*f(x-1))");  // now it may call its own slot
  EXPECT_STREQ(FunctionTable[0].definitionText.get(), "f(x) = if(x<1,1,x*f(x-1))");
  EXPECT_EQ(functionCount, 2);
  enter({"r = f(5)", "s = g(3)"});
  EXPECT_EQ(valueOf("r"), 120);
  // g was stored before f was replaced, yet it calls the new body: f(3) is 3*2*1 = 6, doubled to
  // 12. The old body would have given 8.
  EXPECT_EQ(valueOf("s"), 12);
}

TEST_F(ParserTest, NewDefinitionsFillTheFirstFreeSlot) {
  enter({"a(x) = 1", "b(x) = 2", "c(x) = 3", "d(x) = 4", "fdel 2", "fdel 4"});
  EXPECT_EQ(functionCount, 2);
  enter({"e(x) = 5"});
  // fdel counts from 1, so slots 1 and 3 are free and the lower one is used. The others do not
  // move up, which keeps calls to c pointing at the right function.
  EXPECT_EQ(nameOf(FunctionTable[1].name), "e");
  enter({"r = c(0)"});
  EXPECT_EQ(valueOf("r"), 3);
}

TEST_F(ParserTest, FullTablesRefuseTheLine) {
  for (int i = 0; i < MaxFormulas; ++i) runBatchTurn("1+1");
  EXPECT_EQ(lastFormula, MaxFormulas - 1);
  shownMessages.clear();
  runBatchTurn("2+2");
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].number, 205);
  EXPECT_EQ(lastFormula, MaxFormulas - 1);

  clearAll();
  char line[32];
  for (int i = 0; i < MaxVariables; ++i) {
    std::snprintf(line, sizeof line, "v%d = 1", i);  // a plain value leaves no formula
    runBatchTurn(line);
  }
  EXPECT_EQ(variableCount, MaxVariables);
  shownMessages.clear();
  // v1 already has a slot, so it is the new name extra that finds the table full, after the line
  // has been given a formula slot.
  runBatchTurn("v1 = extra+1");
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].number, 200);
  EXPECT_EQ(lastFormula, -1) << "the refused line's slot is released";
}

TEST_F(ParserTest, ALongLineFitsInTheTokenArray) {
  std::string line = "1";
  while (line.size() < 199) line += "+1";
  // 100 ones and 99 plus signs make 199 characters, each a token of its own, which is close to the
  // most tokens a line can give. Their sum is 100.
  ASSERT_EQ(line.size(), 199u);
  runBatchTurn(line.c_str());
  EXPECT_EQ(lastResult, 100);
  std::string longer(250, '1');
  runBatchTurn(longer.c_str());
  // Input beyond 200 characters is cut off without a refusal, and the stored text is the cut one.
  EXPECT_EQ(FormulaTable[lastFormula].inputText.get(), std::string(200, '1'));
}

}  // namespace
