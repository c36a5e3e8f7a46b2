// Results that follow what they were made with: redefined functions, changed options and formats.
#include <stdlib.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

class StaleResultsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    char pattern[] = "/tmp/qvn-stale-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    EngineTest::TearDown();
  }
  // Saves the worksheet into the test's folder and loads it back.
  void saveAndGet() {
    runBatchTurn(("save " + folder + "/w.dat").c_str());
    runBatchTurn(("get " + folder + "/w.dat").c_str());
  }
  std::string folder;
};

TEST_F(StaleResultsTest, ARedefinedFunctionReachesEveryLineThatCallsIt) {
  settings.decimals = 0;
  enter({"g(x) = x*2", "h(x) = g(x)+1", "p = g(3)", "q = p+1", "t = h(1)", "k = 7*2", "g(4)"});
  EXPECT_EQ(valueOf("p"), 6);
  EXPECT_EQ(valueOf("t"), 3);
  enter({"g(x) = x*10"});  // answered y: replaced
  // In the same turn: the constant lines, the line through h, and what follows from p.
  EXPECT_EQ(valueOf("p"), 30);
  EXPECT_EQ(valueOf("q"), 31);
  EXPECT_EQ(valueOf("t"), 11);
  EXPECT_EQ(resultOf(0), "p=30");
  EXPECT_EQ(resultOf(1), "q=31");
  EXPECT_EQ(resultOf(2), "t=11");
  EXPECT_EQ(resultOf(4), "40");
  saveAndGet();
  EXPECT_EQ(valueOf("p"), 30);
  EXPECT_EQ(valueOf("q"), 31);
  EXPECT_EQ(resultOf(2), "t=11");
  enter({"", ""});
  EXPECT_EQ(valueOf("p"), 30);
}

TEST_F(StaleResultsTest, LinesThatNothingChangedAreNotEvaluatedAgain) {
  // b's body never reduces to one number, so every evaluation of the line that calls it shows
  // message 110; the line stays, showing its error.
  enter({"b(x) = x x", "g(x) = x", "bad = b(1)", "good = g(2)"});
  ASSERT_EQ(messageNumbers(), std::vector<int>{110});
  shownMessages.clear();
  enter({"g(x) = x*3", "", "intgnum 10", "solvedif 0.001", "iterations 20", "h(x) = x"});
  EXPECT_EQ(messageNumbers(), std::vector<int>{190}) << "no line calls b or uses an option";
  EXPECT_EQ(valueOf("good"), 6);
  shownMessages.clear();
  enter({"fix 3"});
  EXPECT_EQ(messageNumbers(), std::vector<int>{110}) << "a new format remakes every text";
}

TEST_F(StaleResultsTest, AChangedParameterCountShowsOnTheLineAndBackAgain) {
  settings.decimals = 0;
  enter({"sn(x) = x", "u = sn(1)", "w = u+1"});
  EXPECT_EQ(valueOf("w"), 2);
  shownMessages.clear();
  enter({"sn(x,y) = x+y"});
  EXPECT_EQ(messageNumbers(), (std::vector<int>{190, 90}));
  EXPECT_EQ(shownMessages[1].formula, 1);
  EXPECT_FALSE(isKnown("u"));
  EXPECT_FALSE(isKnown("w"));
  EXPECT_EQ(resultOf(0), "u=!Error!");
  shownMessages.clear();
  enter({""});
  EXPECT_TRUE(shownMessages.empty()) << "the call is reported once, not every turn";
  enter({"sn(x) = 5*x"});
  EXPECT_EQ(valueOf("u"), 5);
  EXPECT_EQ(valueOf("w"), 6);
  EXPECT_EQ(resultOf(0), "u=5");
}

TEST_F(StaleResultsTest, ANewNumberFormatRemakesTheConstantLines) {
  enter({"months = 30*12", "30*12", "sci 2"});
  EXPECT_EQ(resultOf(0), "months=3.60E+02");
  EXPECT_EQ(resultOf(1), "3.60E+02");
  enter({"fix 2"});
  EXPECT_EQ(resultOf(0), "months=360.00");
  enter({"getset"});
  EXPECT_EQ(resultOf(0), "months=360.000000000000");
}

// Runs `options` (separated by ";") and then `line` on a new worksheet with e and sq; the
// value of r afterwards, or -1 when it is unknown.
double valueAfter(const std::vector<const char*>& turns) {
  resetProcessState();
  setMessageSink(recordingSink);
  shownMessages.clear();
  for (const char* t : {"e(x) = exp(x)", "sq(x) = x*x"}) runBatchTurn(t);
  for (const char* t : turns) runBatchTurn(t);
  int slot = findVariable("r");
  return slot >= 0 && VariableTable[slot].known ? VariableTable[slot].value : -1.0;
}

TEST_F(StaleResultsTest, OptionsReachDerIntgAndSolveLines) {
  struct Case {
    const char* line;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"r = intg(1, 0, 1)", "intgnum 2", "intgnum 8"},
      {"r = der(1, 1)", "solvedif 0.1", "solvedif 1e-7"},
      {"r = sq({2,1})", "solvedif 0.1", "solvedif 1e-7"},
      {"r = 1 + der(1, 3)", "solvedif 0.5", "getset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    double fresh = valueAfter({c.after, c.line});
    ASSERT_GT(fresh, 0.0);
    EXPECT_NE(valueAfter({c.before, c.line}), fresh) << "the option must matter here";
    EXPECT_EQ(valueAfter({c.before, c.line, c.after}), fresh);
  }
  // An option that makes an existing solve fail: the line stays and says so, r is unknown.
  EXPECT_EQ(valueAfter({"r = sq({2,1})", "iterations 4"}), -1.0);
  EXPECT_EQ(messageNumbers(), std::vector<int>{150});
  EXPECT_EQ(resultOf(0), "r=!Error!");
  EXPECT_EQ(valueAfter({"r = sq({2,1})", "iterations 4", "iterations 50"}), 1.4142135623730951);
}

TEST_F(StaleResultsTest, DerAndIntgFollowTheFunctionNumberTheyName) {
  settings.decimals = 0;
  enter({"a(x) = 2*x", "b(x) = 3*x", "d = der(2, 1)", "c = der(1, 1)"});
  EXPECT_NEAR(valueOf("d"), 3, 1e-6);
  shownMessages.clear();
  enter({"fdel 2"});  // der names its function by number, so nothing holds function 2
  EXPECT_EQ(messageNumbers(), std::vector<int>{570});
  EXPECT_FALSE(isKnown("d"));
  EXPECT_NEAR(valueOf("c"), 2, 1e-6);
  shownMessages.clear();
  enter({"n(x) = 5*x"});  // takes the free slot 2
  EXPECT_TRUE(shownMessages.empty());
  EXPECT_NEAR(valueOf("d"), 5, 1e-6);
  // A number worked out at evaluation could name any function: every change reaches it.
  enter({"k = der(3-1, 1)", "n(x) = 6*x"});
  EXPECT_NEAR(valueOf("k"), 6, 1e-6);
}

// One generated worksheet in its final form: options, functions by slot, the values of the
// variables no line assigns, and the formula lines in order.
struct FinalForm {
  Settings options;
  std::vector<std::pair<int, std::string>> functions;  // slot, definition
  std::vector<std::string> params;                     // a dummy head per function, "f(x)"
  std::vector<std::pair<std::string, double>> independent;
  std::vector<std::string> lines;
};

FinalForm finalForm() {
  FinalForm form;
  form.options = settings;
  for (int s = 0; s < MaxFunctions; ++s) {
    const CustomFunction& fn = FunctionTable[s];
    if (fn.name[0] == '\0') continue;
    form.functions.emplace_back(s, fn.definitionText.get());
    std::string head = std::string(fn.name.data()) + "(";
    for (int p = 0; p < fn.paramCount; ++p) head += (p ? "," : "") + std::string(fn.params[p].data());
    form.params.push_back(head + ") = 0");
  }
  std::vector<bool> assigned(MaxVariables, false);
  for (int i = 0; i <= lastFormula; ++i)
    if (FormulaTable[i].targetVariable >= 0) assigned[FormulaTable[i].targetVariable] = true;
  for (int v = 0; v < MaxVariables; ++v)
    if (VariableTable[v].name[0] != '\0' && VariableTable[v].known && !assigned[v])
      form.independent.emplace_back(VariableTable[v].name.data(), VariableTable[v].value);
  for (int i = 0; i <= lastFormula; ++i) form.lines.push_back(FormulaTable[i].inputText.get());
  return form;
}

// What the worksheet shows: every formula's text, and every variable by name.
std::string picture() {
  std::string out;
  for (int i = 0; i <= lastFormula; ++i)
    out += std::to_string(i + 1) + ": " + (FormulaTable[i].resultText ? FormulaTable[i].resultText.get() : "(none)") + "\n";
  std::map<std::string, std::string> vars;
  for (const Variable& v : VariableTable) {
    if (v.name[0] == '\0') continue;
    char value[40] = "unknown";
    if (v.known) std::snprintf(value, sizeof value, "%.17g", v.value);
    vars[v.name.data()] = value;
  }
  for (const auto& [name, value] : vars) out += name + " = " + value + "\n";
  return out;
}

// Builds the final form afresh in an empty worksheet: each function first with a dummy body
// in its slot (so that bodies may call functions of later slots), then its real definition.
std::string freshPicture(const FinalForm& form) {
  resetProcessState();
  setMessageSink(recordingSink);
  settings = form.options;
  for (size_t k = 0; k < form.functions.size(); ++k) {
    EXPECT_EQ(firstFreeFunction(), form.functions[k].first);
    runBatchTurn(form.params[k].c_str());
  }
  for (const auto& [slot, text] : form.functions) runBatchTurn(text.c_str());
  for (const auto& [name, value] : form.independent) {
    char line[80];
    std::snprintf(line, sizeof line, "%s = %.17g", name.c_str(), value);
    runBatchTurn(line);
  }
  for (const std::string& line : form.lines) runBatchTurn(line.c_str());
  return picture();
}

// Random turns of a worksheet with three one-parameter functions (each may call those before
// it, so none recurses), constant and dependent lines with new targets, options and formats,
// and a save followed by a get.
class ScriptGenerator {
 public:
  explicit ScriptGenerator(unsigned seed) : rng(seed) {}
  std::string next() {
    for (;;) {
      switch (pick(12)) {
        case 0:
        case 1: {
          int f = pick(3);
          defined[f] = true;
          return definition(f);
        }
        case 2: return "x" + num(pick(3)) + " = " + num(pick(9) + 1);
        case 3:
        case 4:
        case 5: {
          std::string e = constantExpression();
          if (e.empty()) continue;
          return pick(5) == 0 ? e : "p" + num(lines++) + " = " + e;
        }
        case 6:
        case 7: {
          std::string e = constantExpression();
          if (e.empty()) continue;
          return "q" + num(lines++) + " = " + operand() + " + " + e;
        }
        case 8: return pick(2) ? "fix " + num(pick(16)) : "sci " + num(pick(8) + 1);
        case 9: {
          const char* options[] = {"intgnum 2",     "intgnum 6",      "intgnum 50",    "solvedif 1e-7", "solvedif 1e-5",
                                   "solvedif 0.001", "iterations 30", "iterations 60", "getset"};
          return options[pick(9)];
        }
        case 10: return "";
        case 11: return "save+get";
      }
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  static std::string num(int n) { return std::to_string(n); }
  std::string name(int f) const { return "f" + num(f); }

  std::string definition(int f) {
    // f0 is solved for: its bodies reach every target 1..16 from 1 within the iterations used.
    const char* bodies[] = {"x*x", "x+1", "2*x", "exp(x/4)", "sin(x)", "x^3-x"};
    std::string body = bodies[pick(f == 0 ? 4 : 6)];
    if (f > 0 && pick(2)) {
      int g = pick(f);
      if (defined[g]) body += " + " + name(g) + "(x)";
    }
    return name(f) + "(x) = " + body;
  }

  // A defined function's number (slot + 1) for der and intg, or 0 when none is defined yet.
  int someFunctionNumber() {
    std::vector<int> numbers;
    for (int s = 0; s < MaxFunctions; ++s)
      if (FunctionTable[s].name[0] != '\0') numbers.push_back(s + 1);
    return numbers.empty() ? 0 : numbers[static_cast<size_t>(pick(static_cast<int>(numbers.size())))];
  }

  std::string someCall() {
    std::vector<int> have;
    for (int f = 0; f < 3; ++f)
      if (defined[f]) have.push_back(f);
    if (have.empty()) return "";
    return name(have[static_cast<size_t>(pick(static_cast<int>(have.size())))]);
  }

  std::string constantExpression() {
    std::string k = num(pick(4) + 1);
    switch (pick(5)) {
      case 0: return k + "*3";
      case 1: {
        std::string f = someCall();
        return f.empty() ? "" : f + "(" + k + ")";
      }
      case 2: {
        int n = someFunctionNumber();
        return n ? "der(" + num(n) + ", " + k + ")" : "";
      }
      case 3: {
        int n = someFunctionNumber();
        return n ? "intg(" + num(n) + ", 0, " + k + ")" : "";
      }
      default:
        return defined[0] ? "f0({" + num(pick(16) + 1) + ",1})" : "";
    }
  }

  std::string operand() { return pick(2) ? "x" + num(pick(3)) : (lines ? "p" + num(pick(lines)) : "x0"); }

  std::mt19937 rng;
  bool defined[3] = {false, false, false};
  int lines = 0;
};

TEST_F(StaleResultsTest, EveryTurnShowsWhatAFreshWorksheetOfTheFinalLinesShows) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    ScriptGenerator generator(seed);
    resetProcessState();
    setMessageSink(recordingSink);
    std::vector<std::string> script;
    std::vector<std::pair<std::string, FinalForm>> expected;
    // Three inputs that every dependent line may use, known from the start.
    for (const char* line : {"x0 = 1", "x1 = 2", "x2 = 3"}) runBatchTurn(line);
    for (int turn = 0; turn < 30; ++turn) {
      std::string line = generator.next();
      script.push_back(line);
      if (line == "save+get")
        saveAndGet();
      else
        runBatchTurn(line.c_str());
      expected.emplace_back(picture(), finalForm());
    }
    for (size_t turn = 0; turn < expected.size(); ++turn) {
      std::string fresh = freshPicture(expected[turn].second);
      if (fresh == expected[turn].first) continue;
      std::string lines;
      for (size_t k = 0; k <= turn; ++k) lines += "  " + script[k] + "\n";
      ADD_FAILURE() << "seed " << seed << ", after turn " << turn + 1 << ":\n"
                    << lines << "shown:\n" << expected[turn].first << "fresh:\n" << fresh;
      break;
    }
  }
}

}  // namespace
