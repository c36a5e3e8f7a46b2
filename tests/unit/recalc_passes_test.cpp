// The recalculation against passes that evaluate every unknown line at every visit.
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "eval/evaluator.h"
#include "eval/recalc.h"
#include "eval/work_budget.h"
#include "store/result_text.h"
#include "test_support.h"

namespace {

// Gives the result text of `slot` from its own tokens, as a line no pass finished shows.
void showUnevaluated(int slot) {
  const Formula& f = FormulaTable[slot];
  formatResultTokens(slot, f.tokens.get(), f.tokenCount, false);
}

bool isDependent(const Formula& f) { return f.refCount > 0 && f.targetVariable >= 0; }

// The passes in their plainest form: every visit evaluates the line and makes its text.
void plainRecalculate() {
  for (int i = 0; i <= lastFormula; ++i)
    if (isDependent(FormulaTable[i])) VariableTable[FormulaTable[i].targetVariable].known = 0;
  std::vector<bool> evaluated(MaxFormulas, false);
  bool stopped = turnWorkStop() != WorkStop::None;
  bool assigned = true;
  while (assigned && !stopped) {
    assigned = false;
    for (int i = 0; i <= lastFormula; ++i) {
      const Formula& f = FormulaTable[i];
      if (!isDependent(f) || VariableTable[f.targetVariable].known) continue;
      if (evaluateFormula(i)) {
        VariableTable[f.targetVariable].value = lastResult;
        VariableTable[f.targetVariable].known = 1;
        shellState.variablesDirty = 1;
        assigned = true;
      } else if (turnWorkStop() != WorkStop::None) {
        evaluated[i] = false;  // the line under way has no result
        stopped = true;
        break;
      }
      formatResultTokens(i, workTokens.data(), lastTokenCount, evaluationStoppedEarly());
      evaluated[i] = true;
    }
  }
  for (int i = 0; i <= lastFormula; ++i) {
    const Formula& f = FormulaTable[i];
    if (stopped && isDependent(f) && !evaluated[i] && !VariableTable[f.targetVariable].known) showUnevaluated(i);
  }
  for (int i = 0; i <= lastFormula; ++i) {
    if (FormulaTable[i].refCount != -1) continue;
    if (turnWorkStop() != WorkStop::None) {
      showUnevaluated(i);
      continue;
    }
    evaluateFormula(i);
    if (turnWorkStop() != WorkStop::None)
      showUnevaluated(i);
    else
      formatResultTokens(i, workTokens.data(), lastTokenCount, evaluationStoppedEarly());
  }
  for (int i = 0; i <= lastFormula; ++i)
    if (!FormulaTable[i].resultText) showUnevaluated(i);
}

// Everything a recalculation leaves that anyone can see.
struct Outcome {
  std::vector<std::string> messages;
  std::vector<std::string> texts;
  std::vector<std::string> variables;
  int currentFormula;
  int inputState;
  uint64_t spent;
  int stop;
};

// Lines of a random worksheet over the variables a to h: chains in any order, circles, lines
// that assign one variable twice, failures with and without messages, calls of a custom
// function, der, intg and the solve call, and bare expressions.
std::vector<std::string> randomSheet(std::mt19937& random) {
  const char* shapes[] = {
      "X = Y+N",         "X = Y*Z-N",     "X = Y/Z",          "X = sqrt(Y-N)",  "X = f(Y)+Z",
      "X = der(1,Y)",    "X = intg(1,0,Y)", "X = f(Y,N)",     "X = sin({Y,N})", "X = X+1",
      "X = if(Y>N,Z,N)", "Y+Z*N",         "X = N+Y^2",        "X = der(Y,1)",   "X = f({Y,N})",
      "X = ln(Y-N)+Z",   "X = Y",         "X = N*N+Y",        "Y-Z",            "X = Y+Z+N",
  };
  std::vector<std::string> lines = {"f(x) = x*x-2"};
  auto variable = [&] { return std::string(1, static_cast<char>('a' + random() % 8)); };
  if (random() % 2) lines.push_back(variable() + " = " + std::to_string(random() % 5));
  int count = 5 + static_cast<int>(random() % 30);
  for (int i = 0; i < count; ++i) {
    std::string line = shapes[random() % std::size(shapes)];
    std::string out;
    for (char c : line) {
      if (c == 'X' || c == 'Y' || c == 'Z')
        out += variable();
      else if (c == 'N')
        out += std::to_string(random() % 4);
      else
        out += c;
    }
    lines.push_back(out);
  }
  lines.push_back(variable() + " = 1+" + std::to_string(random() % 3));
  return lines;
}

class RecalcPassesTest : public EngineTest {
 protected:
  // Enters `lines` in a fresh process, then recalculates once more within `budget` units.
  static Outcome recalculateWith(const std::vector<std::string>& lines, uint64_t budget, void (*passes)()) {
    resetProcessState();
    setMessageSink(recordingSink);
    for (const std::string& line : lines) runBatchTurn(line.c_str());
    shownMessages.clear();
    shellState.inputState = Normal;
    beginTurnWork();
    setTurnWorkBudget(budget);
    passes();
    Outcome o;
    for (const ShownMessage& m : shownMessages)
      o.messages.push_back(std::to_string(m.number) + ":" + std::to_string(m.formula) + " " + m.text);
    for (int i = 0; i <= lastFormula; ++i) o.texts.push_back(resultOf(i));
    for (const Variable& v : VariableTable)
      if (v.inUse)
        o.variables.push_back(std::string(v.name.data()) + (v.known ? "=" + std::to_string(std::bit_cast<uint64_t>(v.value)) : "?"));
    o.currentFormula = shellState.currentFormula;
    o.inputState = shellState.inputState;
    o.spent = turnWorkSpent();
    o.stop = static_cast<int>(turnWorkStop());
    setTurnWorkBudget(DefaultTurnWorkBudget);
    return o;
  }
};

// Whatever the order of the lines, and wherever the turn's budget ends, the passes show the
// same messages, texts and values, name the same line and spend the same work as passes that
// evaluate every unknown line at every visit.
TEST_F(RecalcPassesTest, ShowWhatEvaluatingEveryLineShows) {
  std::mt19937 random(23);
  int stops = 0;
  for (int sheet = 0; sheet < 300; ++sheet) {
    std::vector<std::string> lines = randomSheet(random);
    std::string listing;
    for (const std::string& l : lines) listing += l + "\n";
    Outcome whole = recalculateWith(lines, DefaultTurnWorkBudget, plainRecalculate);
    std::vector<uint64_t> budgets = {DefaultTurnWorkBudget, 0, 1};
    for (int k = 0; k < 4 && whole.spent > 2; ++k) budgets.push_back(1 + random() % (whole.spent - 1));
    for (uint64_t budget : budgets) {
      Outcome plain = recalculateWith(lines, budget, plainRecalculate);
      Outcome planned = recalculateWith(lines, budget, recalculate);
      SCOPED_TRACE("budget " + std::to_string(budget) + " for\n" + listing);
      ASSERT_EQ(planned.messages, plain.messages);
      ASSERT_EQ(planned.texts, plain.texts);
      ASSERT_EQ(planned.variables, plain.variables);
      ASSERT_EQ(planned.currentFormula, plain.currentFormula);
      ASSERT_EQ(planned.inputState, plain.inputState);
      ASSERT_EQ(planned.spent, plain.spent);
      ASSERT_EQ(planned.stop, plain.stop);
      stops += plain.stop != 0;
    }
  }
  EXPECT_GT(stops, 300);  // the budgets did end turns part-way
}

}  // namespace
